/*
 * Stands between the radar-site overlay and the sweeping radar manager and passes messages both
 * ways. Downward, a site selection or removal goes to the manager, which is held weakly: once it
 * is gone, requests do nothing and no site counts as selected. Upward, the manager's callbacks, on
 * whichever thread they come, are repeated to a snapshot of the listeners taken under the mutex.
 */
#include "engine/radar/KZJSweepingRadarSiteSelector.hpp"

#include <algorithm>

namespace engine {

std::shared_ptr<KZJSweepingRadarSiteSelector> KZJSweepingRadarSiteSelector::create(
    const std::shared_ptr<KZJSweepingRadarManager>& manager) {
    std::shared_ptr<KZJSweepingRadarSiteSelector> selector(new KZJSweepingRadarSiteSelector(manager));
    // The manager keeps its delegates weakly, so the caller must hold the returned selector or the
    // callbacks stop.
    if (manager) manager->addUpdateDelegate(selector);
    return selector;
}

void KZJSweepingRadarSiteSelector::displayRadar(const std::string& radarID, const std::string& radarSite,
                                                platform::map::LocationCoordinate2D coordinate) {
    auto manager = manager_.lock();
    if (!manager) return;
    RadarSite site;
    site.radarID = radarID;
    site.radarSite = radarSite;
    site.coordinate = coordinate;
    manager->displayRadar(site);
}

std::optional<std::string> KZJSweepingRadarSiteSelector::selectedRadarID() const {
    auto manager = manager_.lock();
    return manager ? manager->selectedRadarID() : std::nullopt;
}

void KZJSweepingRadarSiteSelector::removeRadar() {
    if (auto manager = manager_.lock()) manager->removeRadar();
}

void KZJSweepingRadarSiteSelector::addListener(const std::shared_ptr<RadarSiteListener>& listener) {
    std::lock_guard lock(mutex_);
    // Duplicates are not filtered: a listener added twice is told twice, until one
    // `removeListener` call drops both entries.
    listeners_.push_back(listener);
}

void KZJSweepingRadarSiteSelector::removeListener(const RadarSiteListener* listener) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [listener](const std::weak_ptr<RadarSiteListener>& weak) {
        auto held = weak.lock();
        // Entries whose listener has died are swept out along the way.
        return !held || held.get() == listener;
    });
}

std::vector<std::shared_ptr<RadarSiteListener>> KZJSweepingRadarSiteSelector::listeners() const {
    // The strong copies keep the listeners alive while they are told, and as the lock ends with
    // this method, a callback may add or remove listeners without deadlock.
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<RadarSiteListener>> out;
    for (const auto& weak : listeners_)
        if (auto listener = weak.lock()) out.push_back(std::move(listener));
    return out;
}

void KZJSweepingRadarSiteSelector::radarWillChange(const RadarSite& site) {
    for (const auto& listener : listeners()) listener->radarWillChange(site.radarID);
}

void KZJSweepingRadarSiteSelector::radarDidChange() {
    for (const auto& listener : listeners()) listener->radarDidChange();
}

void KZJSweepingRadarSiteSelector::radarChangeCanceled(const RadarSite& site) {
    for (const auto& listener : listeners()) listener->radarChangeCanceled(site.radarID);
}

void KZJSweepingRadarSiteSelector::radarSettingsWillUpdate() {
    for (const auto& listener : listeners()) listener->radarSettingsWillUpdate();
}

void KZJSweepingRadarSiteSelector::radarSettingsDidUpdate() {
    for (const auto& listener : listeners()) listener->radarSettingsDidUpdate();
}

}  // namespace engine
