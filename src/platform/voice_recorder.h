#pragma once
// Voice messages: records from the first microphone, trims to whole seconds, converts
// between clips, 16-bit PCM and the Speex form. Every log line goes to the Sound category.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/delegate.h"
#include "engine/audio/audio_clip.h"

namespace orn::platform {

class VoiceRecorder {
public:
    using Bytes = std::vector<uint8_t>;
    using ClipPtr = std::shared_ptr<engine::AudioClip>;

    static constexpr int MaxLength = 15;
    static constexpr int MaxLengthError = 10;
    static constexpr int SamplteRate = 8000;

    static inline ClipPtr recordClip;
    static inline double startTimeStamp = 0;
    static inline double endTimeStamp = 0;
    static inline DelegatePtr erCallback;

    static ClipPtr Clip() { return recordClip; }
    static bool CanRecord();
    static bool IsRecording();
    static void StartRecord(const DelegatePtr& callback);
    static void EndRecord();
    static void OnApplicationFocusChanged(bool focusStatus) { sFocused = focusStatus; }
    static bool focused() { return sFocused; }

    static std::optional<Bytes> Encode(const Bytes& rawData);
    static std::optional<Bytes> Decode(const Bytes& encodedData);
    // An absent clip throws std::invalid_argument; nothing when compressing failed.
    static std::optional<Bytes> ConvertClipToBuffer(const ClipPtr& clip, bool compress);
    // Null when decompressing failed.
    static ClipPtr ConvertBufferToClip(const Bytes& buffer, bool decompress);
    static std::optional<std::vector<int8_t>> ConvertByteToSbyte(const std::optional<Bytes>& data);
    static std::optional<Bytes> ConvertSbyteToByte(const std::optional<std::vector<int8_t>>& data);

    // Back to the state at start-up (tests; the Lua state's close drops the callback).
    static void reset();

private:
    static void trim();
    static inline bool sFocused = true;
    // Tells the automatic end of an older recording from the current one.
    static inline int sRecording = 0;
};

}  // namespace orn::platform
