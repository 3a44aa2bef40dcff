/*
 * Runs one microphone capture at a time and converts its sound to and from message bytes.
 * StartRecord opens the capture and starts a timer routine; EndRecord, called by the user or that
 * routine, stops the microphone, trims the clip and then calls the callback. All state is static:
 * recordClip holds the full capture while recording and the trimmed clip afterwards.
 */
#include "platform/voice_recorder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app.h"
#include "core/log.h"
#include "engine/audio/microphone.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/time.h"
#include "platform/speex_voice_codec.h"
#include "platform/tools.h"

namespace orn::platform {

namespace {

constexpr auto kSound = OrnLog::LogType::Sound;

std::string firstMicrophone() {
    auto devices = engine::Microphone::devices();
    return devices.empty() ? std::string() : devices.front();
}

void log(const std::string& text) { OrnLog::Log(text, kSound); }
void logError(const std::string& text) { OrnLog::LogError(text, kSound); }
// Two decimals, halves rounded away from zero as the log has always printed them.
std::string twoDecimals(double value) { return fmt::format("{:.2f}", std::round(value * 100) / 100); }
std::string kb(double bytes) { return twoDecimals(bytes / 1024.0); }

}  // namespace

// Java is asked for the permission only when a microphone exists.
bool VoiceRecorder::CanRecord() { return !engine::Microphone::devices().empty() && Tools::GetMicPermission(); }

bool VoiceRecorder::IsRecording() {
    auto device = firstMicrophone();
    return !device.empty() && engine::Microphone::isRecording(device);
}

void VoiceRecorder::StartRecord(const DelegatePtr& callback) {
    if (!CanRecord()) {
        logError("开始录音失败：设备不支持");
        return;
    }
    if (IsRecording()) {
        logError("开始录音失败：正在录音中");
        return;
    }
    // Asks for 15 + 10 = 25 seconds, or 200000 samples, the codec's kMaxSamples; the extra 10
    // leave room for a late timer.
    auto clip = engine::Microphone::start(firstMicrophone(), false, MaxLength + MaxLengthError, SamplteRate);
    // Returning before any state is written keeps the previous clip and callback.
    if (!clip) return;  // the microphone logged why
    recordClip = clip;
    erCallback = callback;
    startTimeStamp = engine::Time::realtimeSinceStartup();
    const int recording = ++sRecording;
    // Without a behaviour there is no automatic end, and EndRecord must be called.
    if (auto root = OrnApp::behaviour) {
        int count = 0;
        float waited = 0;
        root->startRoutine([recording, count, waited]() mutable {
            if (recording != sRecording || !IsRecording()) return false;
            waited += engine::Time::deltaTime();
            if (waited < 1) return true;
            // Subtracting keeps the overshoot: 1.02 leaves 0.02 for the next second, so 15 counts
            // do not drift.
            waited -= 1;
            if (++count < MaxLength) return true;
            EndRecord();
            return false;
        });
    }
    log("开始录音...");
}

void VoiceRecorder::EndRecord() {
    if (!IsRecording()) {
        logError("结束录音失败：未录音");
        return;
    }
    engine::Microphone::end(firstMicrophone());
    endTimeStamp = engine::Time::realtimeSinceStartup();
    trim();
    // Called after trim so that the callback finds the shortened clip in Clip().
    if (erCallback) erCallback->call();
    log("录音结束.");
}

void VoiceRecorder::trim() {
    if (!recordClip || startTimeStamp > endTimeStamp) {
        logError("裁剪录音失败");
        return;
    }
    const int seconds = int(std::lround(recordClip->length()));
    const int perSecond = seconds > 0 ? recordClip->samples() / seconds : recordClip->samples();
    // A started second is kept whole: 3.2 seconds becomes 4, and at 8000 samples per second 32000
    // samples are kept.
    const double elapsed = std::ceil(endTimeStamp - startTimeStamp);
    // Never more than the capture holds.
    const int kept = int(std::min<double>(double(perSecond) * elapsed, recordClip->samples()));
    auto trimmed = engine::AudioClip::create("record", kept, 1, SamplteRate);
    std::vector<float> samples(static_cast<std::size_t>(kept));
    recordClip->getData(samples, 0);
    trimmed->setData(samples, 0);
    // The 25-second capture is nobody's once trimmed; the engine would keep it otherwise.
    engine::destroy(recordClip);
    recordClip = trimmed;
    log("裁剪录音成功，裁剪后大小" + twoDecimals(trimmed->samples() / 256.0) + "KB");
}

std::optional<VoiceRecorder::Bytes> VoiceRecorder::Encode(const Bytes& rawData) {
    log("编码开始，编码前大小" + kb(double(rawData.size())) + "KB");
    auto result = SpeexVoiceCodec::encode(rawData);
    log(fmt::format("写入长度：{}", result.sampleCount));
    if (!result.bytes) {
        logError("编码失败");
        return std::nullopt;
    }
    log("编码结束，编码后大小" + kb(double(result.bytes->size())) + "KB");
    return result.bytes;
}

std::optional<VoiceRecorder::Bytes> VoiceRecorder::Decode(const Bytes& encodedData) {
    log("解码开始，解码前大小" + kb(double(encodedData.size())) + "KB");
    auto result = SpeexVoiceCodec::decode(encodedData);
    // Fewer than four bytes cannot hold the sample count, so there is no length to log.
    if (encodedData.size() >= 4) log(fmt::format("读取长度：{}", result.sampleCount));
    if (!result.bytes) {
        logError("解码失败");
        return std::nullopt;
    }
    log("解码结束，解码后大小" + kb(double(result.bytes->size())) + "KB");
    return result.bytes;
}

std::optional<VoiceRecorder::Bytes> VoiceRecorder::ConvertClipToBuffer(const ClipPtr& clip, bool compress) {
    if (!clip) throw std::invalid_argument("ConvertClipToBuffer: no clip");
    const auto& samples = clip->data();
    Bytes buffer(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // NaN is handled first because clamp would let it through, and converting it to an integer
        // is undefined.
        s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        // Truncates toward zero: 0.5 gives 16383 (0x3FFF), stored low byte first as FF 3F.
        auto v = uint16_t(int16_t(s * 32767.0f));
        buffer[2 * i] = uint8_t(v & 0xFF);
        buffer[2 * i + 1] = uint8_t(v >> 8);
    }
    log("clip转buffer成功，转换后大小" + kb(double(buffer.size())) + "KB");
    if (compress) return Encode(buffer);
    return buffer;
}

VoiceRecorder::ClipPtr VoiceRecorder::ConvertBufferToClip(const Bytes& buffer, bool decompress) {
    // Points at the input or at decoded, which is declared outside the branch so that it outlives
    // the loop below.
    const Bytes* pcm = &buffer;
    std::optional<Bytes> decoded;
    if (decompress) {
        decoded = Decode(buffer);
        if (!decoded) return nullptr;
        pcm = &*decoded;
    }
    // An odd last byte is dropped.
    const std::size_t n = pcm->size() / 2;
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = float(int16_t(uint16_t((*pcm)[2 * i] | (*pcm)[2 * i + 1] << 8))) / 32767.0f;
    auto clip = engine::AudioClip::create("record", int(n), 1, SamplteRate);
    if (!clip) return nullptr;
    clip->setData(samples, 0);
    log("buffer转clip成功，转换后大小" + twoDecimals(clip->samples() / 256.0) + "KB");
    return clip;
}

std::optional<std::vector<int8_t>> VoiceRecorder::ConvertByteToSbyte(const std::optional<Bytes>& data) {
    if (!data) return std::nullopt;
    // Keeps the bits and changes only the reading: 200 becomes -56, and ConvertSbyteToByte turns
    // it back.
    return std::vector<int8_t>(data->begin(), data->end());
}

std::optional<VoiceRecorder::Bytes> VoiceRecorder::ConvertSbyteToByte(const std::optional<std::vector<int8_t>>& data) {
    if (!data) return std::nullopt;
    return Bytes(data->begin(), data->end());
}

void VoiceRecorder::reset() {
    recordClip.reset();
    startTimeStamp = endTimeStamp = 0;
    OrnDelegate::safeClear(erCallback);
    sFocused = true;
    // Counted up, not zeroed: a timer routine still alive from before then sees a foreign number
    // and stops.
    ++sRecording;
}

}  // namespace orn::platform
