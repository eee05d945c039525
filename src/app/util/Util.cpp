/*
 * Answers questions about the current device, shows error alerts and measures distances, keeping
 * no state between calls.
 */
#include "app/util/Util.hpp"

#include <cstdlib>

#include "platform/foundation/Device.hpp"

namespace app {

bool Util::isIPhone() {
    return platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Phone;
}

bool Util::isIOS7() {
    // `strtod` stops at the first character that cannot continue the number: "7.1.2" reads as 7.1
    // and passes, while text without a leading number reads as 0 and fails.
    return std::strtod(platform::Device::current().systemVersion().c_str(), nullptr) >= 7.0;
}

void Util::logRect(const platform::ui::Rect&, const std::string&) {}

std::shared_ptr<platform::ui::AlertView> Util::showAlertBoxForError(
    const platform::Error& error, std::weak_ptr<platform::ui::AlertViewDelegate> delegate) {
    auto alert = platform::ui::AlertView::create("Error", error.localizedDescription(), std::move(delegate), "OK");
    alert->show();
    return alert;
}

double Util::getDistanceBetweenLocation1(const platform::location::Coordinate& first,
                                         const platform::location::Coordinate& second) {
    return platform::location::distanceBetween(first, second);
}

}  // namespace app
