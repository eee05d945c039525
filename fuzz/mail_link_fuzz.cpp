// A mailto link tapped in an article body, read into the message it asks for. The address the
// mail client is then given reads back as the same message: nothing of the link is lost or
// added on the way.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/SystemIntents.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::ui::SystemIntents;
    const auto mail =
        SystemIntents::mailCompositionFromURL(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!mail) return 0;
    const auto url = SystemIntents::mailtoURL(*mail);
    const auto again = SystemIntents::mailCompositionFromURL(url);
    if (url.empty() || !again || again->toRecipients != mail->toRecipients || again->subject != mail->subject ||
        again->body != mail->body)
        __builtin_trap();
    return 0;
}
