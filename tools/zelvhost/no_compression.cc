// zelvhost offers no Telnet compression, so the compression library that
// the Telnet parser can call is not linked in. These stand-ins take its
// place: a client that announces compressed input anyway is refused (the
// parser reports the failure, which is ignored, and reads the bytes as they
// come), and nothing outside can make zelvhost inflate data.
//
// The names and return values are the compression library's; the
// arguments are never looked at.
extern "C" {

namespace {
constexpr int kStreamError = -2;  // Z_STREAM_ERROR
}  // namespace

int inflateInit_(void*, const char*, int) { return kStreamError; }
int deflateInit_(void*, int, const char*, int) { return kStreamError; }
int inflate(void*, int) { return kStreamError; }
int deflate(void*, int) { return kStreamError; }
int inflateEnd(void*) { return 0; }
int deflateEnd(void*) { return 0; }
const char* zError(int) { return "compression is not offered"; }

}  // extern "C"
