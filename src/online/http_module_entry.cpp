// The network module's one entry point (see online/http_module.h).
#include "online/httplib_transport.h"

extern "C" __attribute__((visibility("default"))) online::Transport* upmerge_http_transport(
    const char* server) {
    return new online::HttplibTransport(server);
}
