#pragma once

#include "core/navigation/settings_tab_catalogue.h"

#include <QString>

namespace oravela {

// The slug an older or shorter name stands for ("planos" → "planos-modelos"), else the slug itself.
QString normalizeSettingsTab(const QString& slug);
// The slug the page shows: `requested` when one of the visible tabs has it, else the first visible tab;
// empty when no tab is visible.
QString activeSettingsSlug(const QList<VisibleSettingsGroup>& groups, const QString& requested);
// The group holding `slug`; the first group when none does.
qsizetype activeSettingsGroup(const QList<VisibleSettingsGroup>& groups, const QString& slug);
// The address of a settings tab.
QString settingsTabPath(const QString& slug);

} // namespace oravela
