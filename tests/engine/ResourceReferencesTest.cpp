// Every localization key and image name the engine asks for must exist in the bundle: a
// missing key shows its raw name on screen. The names are read from the engine's sources;
// names built at run time come from the tables the code builds them from.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Bundle.hpp"
#include "support/SourceScan.hpp"

namespace {

using engine::KZJLocalization;
using Places = std::map<std::string, std::set<std::string>>;  // name -> files using it

std::string joined(const std::set<std::string>& places) {
    std::string text;
    for (const auto& place : places) text += " " + place;
    return text;
}

bool inTable(const std::string& key, const std::string& table) {
    return platform::Bundle::main().localizedString(key, table) != key;
}

TEST(EngineResourceReferencesTest, EveryLocalizationKeyTheEngineLooksUpIsInATableItReads) {
    // The engine's lookup reads the app's table, then its own; a plain app lookup only the app's.
    Places engineKeys, appKeys;
    for (const auto& source : testing_support::sourcesUnder("engine")) {
        for (const auto& key : testing_support::namesPassedTo(
                 source, "KZJLocalization::localizedString|KZJLocalization::localizedStringComment"))
            engineKeys[key].insert(source.path);
        for (const auto& key : testing_support::namesPassedTo(source, "platform::localized"))
            appKeys[key].insert(source.path);
    }
    for (const auto& key : KZJLocalization::compassPointKeys()) engineKeys[key].insert("compass points");

    EXPECT_GT(engineKeys.size(), 25u) << "the scan no longer finds the lookups";
    for (const auto& [key, places] : engineKeys)
        EXPECT_TRUE(inTable(key, "Localizable") || inTable(key, KZJLocalization::engineTable))
            << "no text for \"" << key << "\" (looked up in" << joined(places) << ")";
    for (const auto& [key, places] : appKeys)
        EXPECT_TRUE(inTable(key, "Localizable"))
            << "no text for \"" << key << "\" in the app's table (looked up in" << joined(places) << ")";
}

TEST(EngineResourceReferencesTest, EveryImageNameTheEngineLoadsIsAResource) {
    Places names;
    for (const auto& source : testing_support::sourcesUnder("engine"))
        for (const auto& name :
             testing_support::namesPassedTo(source, "KZJImage::imageNamed|KZJImage::load|Image::named"))
            names[name].insert(source.path);
    for (const int orientation : {1, 3}) {
        names[engine::KZJConstants::currentSeparatorImageName(orientation)].insert("KZJConstants");
        names[engine::KZJConstants::currentHeaderImageName(orientation)].insert("KZJConstants");
    }
    for (const auto& [name, places] : names)
        EXPECT_TRUE(engine::KZJImage::load(name, {}))
            << "no image \"" << name << "\" (used in" << joined(places) << ")";
}

}  // namespace
