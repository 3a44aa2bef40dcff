/*
 * Feeds raw bytes to SpeexVoiceCodec::decode and drops the result, so refusals pass quietly.
 */
#include "platform/voice_fuzz_entry.h"

#include "platform/speex_voice_codec.h"

namespace orn::platform {

int fuzzVoiceDecoder(const uint8_t* data, size_t size) {
    SpeexVoiceCodec::decode({data, size});
    return 0;
}

}  // namespace orn::platform
