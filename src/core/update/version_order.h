#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace oravela {

// A version as the release feed and the settings write it: two to four numbers of at most nine digits apart
// by dots ("1.0.53"), then optionally a short pre-release after "-" (parts of letters or digits apart by
// dots, at most 24 characters: "1.3.0-rc.2") and a build number after "+" ("1.0.53+76", ignored in the
// order). Blanks around it are ignored; anything else ("v2.0.0", "9", "1.x", "2.0.0+evil") is no version.
struct AppVersion
{
    std::array<quint32, 4> numbers {};
    QStringList preRelease;
};

std::optional<AppVersion> parseAppVersion(const QString& text);

// Orders two versions: the numbers in turn (a missing one counts as 0), then a release above its
// pre-releases, and pre-releases part by part (numbers as numbers and below words, words by their
// characters, fewer parts first): -1, 0 or 1. Nothing when either text is no version.
std::optional<int> compareVersions(const QString& a, const QString& b);

} // namespace oravela
