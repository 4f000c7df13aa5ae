// The video plugin: any file the FFmpeg libraries read, decoded frame by frame into 24-bit
// pictures. Built as a module of its own so that only a run that opens a video loads them.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "anim/video_decoder.h"

namespace vextor {

namespace {

std::string avText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// The file opened with its best video stream found; the reason when it cannot be.
struct OpenedFormat {
    FormatPtr format;
    int stream = -1;
    std::string error;
};

// Demuxers whose files name other files (playlists, lists of files, numbered picture series,
// manifests, scripts): a video given by name must not make the program read files nobody named.
constexpr std::string_view kReferringDemuxers[] = {"hls", "concat", "image2", "dash", "imf", "webm_dash_manifest",
                                                   "avisynth", "vapoursynth", "sdp", "rtsp"};

constexpr const char* kRefersText =
    "it names other files to read (a playlist, a list of files or a numbered picture series), which are not read";

// Every stream the libraries open for one file goes through here (nested demuxers share the
// opaque field): only the file itself is let through.
struct OpenGuard {
    std::string url;
    bool refused = false;
};

int guardedOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options) {
    auto* guard = static_cast<OpenGuard*>(s->opaque);
    if (!guard || guard->url != url || (flags & AVIO_FLAG_WRITE)) {
        if (guard) guard->refused = true;
        return AVERROR(EPERM);
    }
    return avio_open2(pb, url, flags, &s->interrupt_callback, options);
}

// The demuxer the file's bytes ask for, probed before any demuxer gets to read it.
const AVInputFormat* probedFormat(const std::string& url, std::string& error) {
    AVIOContext* pb = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = avio_open2(&pb, url.c_str(), AVIO_FLAG_READ, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return error = avText(opened), nullptr;
    const AVInputFormat* format = nullptr;
    const int probed = av_probe_input_buffer2(pb, &format, url.c_str(), nullptr, 0, 0);
    avio_closep(&pb);
    if (probed < 0 || !format) return error = avText(probed < 0 ? probed : AVERROR_INVALIDDATA), nullptr;
    for (std::string_view name : kReferringDemuxers)
        if (name == format->name) return error = kRefersText, nullptr;
    return format;
}

OpenedFormat openFormat(const char* path, OpenGuard& guard) {
    OpenedFormat out;
    // Read through the file protocol whatever the name looks like ("concat:a|b", "http:x").
    guard.url = std::string("file:") + path;
    const AVInputFormat* format = probedFormat(guard.url, out.error);
    if (!format) return out;
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        out.error = "out of memory";
        return out;
    }
    raw->opaque = &guard;
    raw->io_open = guardedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int e = avformat_open_input(&raw, guard.url.c_str(), format, &options);
    av_dict_free(&options);
    if (e < 0) {
        out.error = guard.refused ? kRefersText : avText(e);
        return out;
    }
    out.format.reset(raw);
    if (int e = avformat_find_stream_info(raw, nullptr); e < 0 || guard.refused) {
        out.error = guard.refused ? kRefersText : avText(e);
        return out;
    }
    out.stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (out.stream < 0) out.error = "no video stream";
    return out;
}

// How a decoded frame is turned to stand upright: output (x, y) reads the source at (y, x) when
// transposed (width and height swap), then from the right and from the bottom as flipped.
struct Orientation {
    bool transpose = false, flipX = false, flipY = false;
};

// The stream's display matrix read as the ffmpeg program reads it when it rotates frames
// upright: quarter turns and mirrorings; other angles are left as they are.
Orientation orientationOf(const AVStream* stream) {
    const auto* matrix =
        reinterpret_cast<const int32_t*>(av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix) return {};
    double theta = -std::round(av_display_rotation_get(matrix));
    theta -= 360 * std::floor(theta / 360 + 0.9 / 360);
    auto near = [&](double angle) { return std::fabs(theta - angle) < 1.0; };
    if (near(90)) return matrix[3] > 0 ? Orientation{true, false, false} : Orientation{true, false, true};
    if (near(180)) return {false, matrix[0] < 0, matrix[4] < 0};
    if (near(270)) return matrix[3] < 0 ? Orientation{true, true, true} : Orientation{true, true, false};
    if (std::fabs(theta) < 1.0) return {false, false, matrix[4] < 0};
    return {};
}

// Every frame's presentation time from one pass over the packets; no frame is decoded.
std::vector<double> readFrameTimes(AVFormatContext* format, int stream) {
    const AVStream* s = format->streams[stream];
    const double unit = av_q2d(s->time_base);
    AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
    const double step = rate.num > 0 ? 1.0 / av_q2d(rate) : 0.04;
    std::vector<double> times;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    while (av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == stream) {
            const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            // A stream without stamps is taken to run at its nominal rate.
            times.push_back(stamp != AV_NOPTS_VALUE ? double(stamp) * unit : double(times.size()) * step);
        }
        av_packet_unref(packet.get());
    }
    std::sort(times.begin(), times.end());
    return times;
}

class AvDecoder final : public VideoDecoder {
public:
    bool open(const char* path, std::string& error) {
        {
            OpenGuard guard;
            OpenedFormat probe = openFormat(path, guard);
            if (!probe.format || probe.stream < 0) return error = probe.error, false;
            times_ = readFrameTimes(probe.format.get(), probe.stream);
            if (guard.refused) return error = kRefersText, false;
        }
        if (times_.empty()) return error = "no video frames", false;
        // Opened again for decoding: not every format seeks back to its start.
        OpenedFormat opened = openFormat(path, guard_);
        if (!opened.format || opened.stream < 0) return error = opened.error, false;
        format_ = std::move(opened.format);
        stream_ = opened.stream;
        orientation_ = orientationOf(format_->streams[stream_]);
        const AVCodecParameters* par = format_->streams[stream_]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        if (!codec) return error = std::string("no decoder for ") + avcodec_get_name(par->codec_id), false;
        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_) return error = "out of memory", false;
        if (int e = avcodec_parameters_to_context(codec_.get(), par); e < 0) return error = avText(e), false;
        codec_->thread_count = 0;  // as many as the machine has
        if (int e = avcodec_open2(codec_.get(), codec, nullptr); e < 0) return error = avText(e), false;
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (!frame_ || !packet_) return error = "out of memory", false;
        return true;
    }

    ~AvDecoder() override { sws_freeContext(scaler_); }

    const std::vector<double>& frameTimes() const override { return times_; }
    int frameWidth() const override { return codec_->width; }
    int frameHeight() const override { return codec_->height; }
    std::string error() const override { return error_; }

    bool nextFrame(RgbImage& out) override {
        if (!receive()) return false;
        bool converted = false;
        // Nothing may be thrown across the plugin's boundary: the program may carry its own
        // copy of the C++ runtime, which would not recognise it.
        try {
            converted = toRgb(out);
        } catch (const std::exception& e) {
            error_ = e.what();
        }
        av_frame_unref(frame_.get());
        return converted;
    }

private:
    // The next decoded frame into frame_, feeding packets as the decoder asks for them.
    bool receive() {
        for (;;) {
            const int got = avcodec_receive_frame(codec_.get(), frame_.get());
            if (got == 0) return true;
            if (got == AVERROR_EOF) return false;
            if (got != AVERROR(EAGAIN)) return error_ = avText(got), false;
            if (draining_) return false;
            if (!sendNextPacket()) return false;
        }
    }

    bool sendNextPacket() {
        for (;;) {
            const int read = av_read_frame(format_.get(), packet_.get());
            if (read < 0) {
                draining_ = true;
                avcodec_send_packet(codec_.get(), nullptr);
                return true;
            }
            if (packet_->stream_index != stream_) {
                av_packet_unref(packet_.get());
                continue;
            }
            const int sent = avcodec_send_packet(codec_.get(), packet_.get());
            av_packet_unref(packet_.get());
            // A damaged packet is passed over, as players do; the frames around it still come.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) return error_ = avText(sent), false;
            return true;
        }
    }

    // The frame as 24-bit RGB with the colour matrix and range the stream declares, the way
    // the ffmpeg program turns frames into pictures.
    bool toRgb(RgbImage& out) {
        const AVFrame* f = frame_.get();
        const auto format = AVPixelFormat(f->format);
        scaler_ = sws_getCachedContext(scaler_, f->width, f->height, format, f->width, f->height, AV_PIX_FMT_RGB24,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!scaler_) return error_ = "cannot convert this frame's pixel format", false;
        const bool fullRange = f->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P ||
                               format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
        const int space = f->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : int(f->colorspace);
        int *inTable, *outTable, inFull, outFull, brightness, contrast, saturation;
        if (sws_getColorspaceDetails(scaler_, &inTable, &inFull, &outTable, &outFull, &brightness, &contrast,
                                     &saturation) >= 0)
            sws_setColorspaceDetails(scaler_, sws_getCoefficients(space), fullRange, outTable, outFull, brightness,
                                     contrast, saturation);
        const int stride = FFALIGN(f->width * 3, 32);
        rgb_.resize(size_t(stride) * size_t(f->height) + 64);
        uint8_t* planes[4] = {rgb_.data(), nullptr, nullptr, nullptr};
        int strides[4] = {stride, 0, 0, 0};
        sws_scale(scaler_, f->data, f->linesize, 0, f->height, planes, strides);
        const Orientation& o = orientation_;
        if (o.transpose || o.flipX || o.flipY) return placeUpright(f->width, f->height, stride, out);
        if (out.width != f->width || out.height != f->height) out = RgbImage(f->width, f->height);
        // Four bytes read per pixel, the fourth dropped: a row's last pixel reads into the row
        // padding or the 64 bytes kept after the last row.
        for (int y = 0; y < f->height; ++y) {
            const uint8_t* p = rgb_.data() + size_t(y) * size_t(stride);
            uint32_t* row = out.pixels.data() + size_t(y) * size_t(f->width);
            for (int x = 0; x < f->width; ++x, p += 3) {
                uint32_t word;
                std::memcpy(&word, p, sizeof word);
                static_assert(std::endian::native == std::endian::little, "bytes R, G, B read as 0x..BBGGRR");
                row[x] = word & 0x00FFFFFFu;
            }
        }
        return true;
    }

    // The converted frame (w x h at `stride`) turned upright into `out`.
    bool placeUpright(int w, int h, int stride, RgbImage& out) const {
        const Orientation& o = orientation_;
        const int outW = o.transpose ? h : w, outH = o.transpose ? w : h;
        if (out.width != outW || out.height != outH) out = RgbImage(outW, outH);
        for (int y = 0; y < outH; ++y)
            for (int x = 0; x < outW; ++x) {
                int u = o.transpose ? y : x, v = o.transpose ? x : y;
                if (o.flipX) u = w - 1 - u;
                if (o.flipY) v = h - 1 - v;
                const uint8_t* p = rgb_.data() + size_t(v) * size_t(stride) + size_t(u) * 3;
                out.pixels[size_t(y) * size_t(outW) + size_t(x)] = packRgb(p[0], p[1], p[2]);
            }
        return true;
    }

    std::vector<double> times_;
    Orientation orientation_;
    OpenGuard guard_;  // outlives format_, which refers to it
    FormatPtr format_;
    int stream_ = -1;
    std::unique_ptr<AVCodecContext, CodecFreer> codec_;
    std::unique_ptr<AVFrame, FrameFreer> frame_;
    std::unique_ptr<AVPacket, PacketFreer> packet_;
    SwsContext* scaler_ = nullptr;
    std::vector<uint8_t> rgb_;
    bool draining_ = false;
    std::string error_;
};

}  // namespace

}  // namespace vextor

extern "C" __attribute__((visibility("default"))) vextor::VideoDecoder* vextorOpenVideoDecoder(const char* path,
                                                                                               std::string* error) {
    av_log_set_level(AV_LOG_QUIET);  // the reason comes back as text; the library's chatter is not ours
    std::string reason;
    try {
        auto decoder = std::make_unique<vextor::AvDecoder>();
        if (decoder->open(path, reason)) return decoder.release();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (error) *error = reason;
    return nullptr;
}
