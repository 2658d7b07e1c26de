#pragma once

#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The values each variable would take for the current document (key → text).
using VariableValues = QHash<QString, QString>;

struct VariablePanelRow
{
    QString group;
    QString label;
    QString key;
    // The value for the current document on one line; empty without one.
    QString example;
    // Picking it does nothing (no data, and the panel was asked to hold such rows back).
    bool unavailable = false;
};

// The rows of the variable panel: the fixed groups of placeholders with the examples of the current
// document, by tab or by search.
namespace variable_panel {

QStringList groups();
// The chosen group's rows without a query; every group's matching rows (label, else example, accents
// aside) with one. The key itself is never searched.
QList<VariablePanelRow> rows(
    const QString& query, int group, const std::optional<VariableValues>& values, bool disableEmpty);
// The first row that can be picked.
std::optional<QString> firstAvailableKey(const QList<VariablePanelRow>& rows);

// Where the panel goes for a button in a window: below it when it fits, else above; kept inside the window.
QRect geometry(const QSize& window, const QRect& button, int contentHeight);

} // namespace variable_panel

} // namespace oravela
