#include "cp932_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

#include "utf8_escape.h"

namespace nuvelka::cp932 {

namespace {

// One converter per direction and thread: opening one costs far more than a
// short conversion, and list rows and INI values are converted one by one.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    void reset() const { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

const Converter& cp932ToUtf8()
{
    thread_local const Converter converter("UTF-8", "CP932");
    return converter;
}

const Converter& utf8ToCp932()
{
    thread_local const Converter converter("CP932", "UTF-8");
    return converter;
}

}  // namespace

std::string decode(std::string_view bytes)
{
    const Converter& converter = cp932ToUtf8();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char chunk[16384];
    converter.reset();
    while (inLeft > 0) {
        if (!converter.valid()) {
            // Without a converter every non-ASCII byte still survives as an escape.
            for (; inLeft > 0; ++in, --inLeft) {
                const auto c = static_cast<unsigned char>(*in);
                if (c < 0x80)
                    out.push_back(static_cast<char>(c));
                else
                    appendEscape(out, c);
            }
            break;
        }
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG)
            continue;
        // EILSEQ or EINVAL: the byte at `in` starts no CP932 character.
        const auto c = static_cast<unsigned char>(*in);
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            appendEscape(out, c);
        ++in;
        --inLeft;
        converter.reset();
    }
    return out;
}

std::optional<std::string> encode(std::string_view utf8)
{
    const Converter& converter = utf8ToCp932();
    if (!converter.valid())
        return std::nullopt;
    // CP932 never needs more bytes than UTF-8 for the same text.
    std::string out(utf8.size() + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    converter.reset();
    while (inLeft > 0) {
        if (iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(in);
        std::size_t skip = 1;
        const int raw = escapedByte(p, inLeft);
        if (raw >= 0) {
            skip = 3;
            *outPtr++ = static_cast<char>(raw);
        } else if (utf8SequenceLength(p, inLeft) == 0) {
            // Not UTF-8 at all: keep the byte rather than lose it.
            *outPtr++ = static_cast<char>(*p);
        } else {
            return std::nullopt;  // a real character that CP932 lacks
        }
        --outLeft;
        in += skip;
        inLeft -= skip;
        converter.reset();
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

bool decodesCompletely(std::string_view bytes)
{
    const Converter& converter = cp932ToUtf8();
    if (!converter.valid())
        return false;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char chunk[4096];
    converter.reset();
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        if (iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) &&
            errno != E2BIG)
            return false;
    }
    return true;
}

}  // namespace nuvelka::cp932
