#pragma once

#include <memory>
#include <optional>
#include <string>

namespace settingskit {

/// One credited work: its name as listed, the address its row opens and the name of its
/// licence (the group it is listed under).
class QJCreditItem {
public:
    QJCreditItem(std::optional<std::string> name, std::optional<std::string> link, std::optional<std::string> license)
        : name_(std::move(name)), link_(std::move(link)), license_(std::move(license)) {}

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& link() const { return link_; }
    void setLink(std::optional<std::string> v) { link_ = std::move(v); }
    const std::optional<std::string>& license() const { return license_; }
    void setLicense(std::optional<std::string> v) { license_ = std::move(v); }

private:
    std::optional<std::string> name_, link_, license_;
};

using QJCreditItemPtr = std::shared_ptr<QJCreditItem>;

}  // namespace settingskit
