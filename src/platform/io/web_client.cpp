#include "platform/io/web_client.hpp"

namespace tolvaro {

// Clients without sockets have nothing to wait on.
void WebClient::waitForActivity(int /*timeoutMs*/) {}

}  // namespace tolvaro
