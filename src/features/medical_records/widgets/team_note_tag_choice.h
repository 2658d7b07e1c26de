#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class AppSelectField;

// The note tags' choice, labelled "Tag": "Sem tag" first, then each tag (its id as the value).
AppSelectField* makeTeamNoteTagChoice(QWidget* parent);
// Offers `tags` in the choice and shows `chosen`. A chosen tag that is no longer among them is dropped:
// the answer is what stays chosen.
std::optional<QString> showTeamNoteTags(AppSelectField* choice, const JsonList& tags, std::optional<QString> chosen);
// The chosen tag, none for "Sem tag".
std::optional<QString> teamNoteTagOf(const AppSelectField* choice);
// "Gerenciar tags" under the tags, for those who may change the clinic's settings; none when the program
// gave no tags manager.
std::optional<AppSelectManage> teamNoteTagManage(std::function<void()> onTap);

} // namespace oravela
