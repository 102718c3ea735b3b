/*
 * Packs and unpacks raw deflate streams held whole in memory. With ZOLM_HAVE_ZLIB defined,
 * deflate_raw makes a stream in one output buffer and inflate_raw unpacks one chunk by chunk under
 * a size limit; otherwise the same three functions exist but report that they cannot do it. Both
 * directions use the same raw window setting, since a raw stream has no header to tell of it.
 */
#include "app/deflate.hpp"

#if defined(ZOLM_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace zolm {

#if defined(ZOLM_HAVE_ZLIB)

namespace {

constexpr int kRawWindow = -15;  // a window of 2^15 bytes, no zlib header or trailer
constexpr int kMemoryLevel = 8;  // zlib's default, as the browsers take it

Bytef* bytes_of(std::string_view text) {
    return reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
}

}  // namespace

bool deflate_available() { return true; }

std::optional<std::string> deflate_raw(std::string_view text) {
    z_stream z{};
    // The size test keeps the casts to zlib's narrower counters below from cutting off the length
    // of a long text.
    if (text.size() > UINT32_MAX / 2 ||
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindow, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound needs the initialised stream, as its answer depends on the window and memory
    // level; the string is cut to the bytes really written afterwards.
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = bytes_of(text);
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = bytes_of(out);
    z.avail_out = static_cast<uInt>(out.size());
    // As a stream is fed: all of it, then the end, which is what the browsers do.
    int status = deflate(&z, Z_NO_FLUSH);
    if (status == Z_OK) status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

Inflated inflate_raw(std::string_view packed, std::size_t limit) {
    Inflated out;
    out.result = Inflated::Result::Damaged;
    z_stream z{};
    if (packed.size() > UINT32_MAX / 2 || inflateInit2(&z, kRawWindow) != Z_OK) return out;
    z.next_in = bytes_of(packed);
    z.avail_in = static_cast<uInt>(packed.size());
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = sizeof chunk - z.avail_out;
        out.produced += got;
        // Tested before the append, so bytes never holds more than limit; exactly limit is
        // allowed. The overshoot in produced is at most one chunk, 16384 bytes.
        if (out.produced > limit) {
            out.result = Inflated::Result::TooLarge;
            break;
        }
        out.bytes.append(chunk, got);
    }
    inflateEnd(&z);
    // Z_BUF_ERROR: the input ended before the stream did.
    if (out.result != Inflated::Result::TooLarge && status == Z_STREAM_END && z.avail_in == 0)
        out.result = Inflated::Result::Done;
    if (out.result != Inflated::Result::Done) out.bytes.clear();
    return out;
}

#else

bool deflate_available() { return false; }

std::optional<std::string> deflate_raw(std::string_view) { return std::nullopt; }

Inflated inflate_raw(std::string_view, std::size_t) {
    Inflated out;
    out.result = Inflated::Result::Unavailable;
    return out;
}

#endif

}  // namespace zolm
