#pragma once

#include "core/utils/app_select_option.h"
#include "features/print_templates/models/print_template_layout.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// A slider's range: stops from `min` to `max` in `step`s (at most 100 stops).
struct SliderRange
{
    int min = 0;
    int max = 100;
    int step = 5;
    QString unit = QStringLiteral("%");
};

// Makes the builder's controls, each bound to one value of the layout: a change writes the value and
// tells `changed`; sync() shows the layout's values again after a change elsewhere (visibility included).
class LayoutControls : public QObject
{
    Q_OBJECT

public:
    LayoutControls(PrintTemplateLayout& layout, std::function<void()> changed, QObject* parent = nullptr);

    QWidget* flagSwitch(const QString& key, const QString& label);
    QWidget* plainSwitch(
        const QString& name, const QString& label, std::function<bool()> get, std::function<void(bool)> set);
    QWidget* ticks(const QList<std::pair<QString, QString>>& flags, int itemWidth = 160);
    QWidget* select(const QString& name, const QString& label, QList<AppSelectOption> options,
        std::function<QVariant()> get, std::function<void(const QVariant&)> set);
    QWidget* wordSelect(const QString& key, const QString& label, QList<AppSelectOption> options);
    // An unset optional size shows `unsetShows()` until the slider moves.
    QWidget* slider(const QString& key, const QString& title, SliderRange range, std::function<int()> unsetShows = {});
    QWidget* marginField(const QString& name, const QString& label, int PrintTemplateLayout::*margin);
    QWidget* textField(const QString& name, const QString& label, QString PrintTemplateLayout::*text);
    // Shows `widget` only while `when` holds.
    void visibleWhen(QWidget* widget, std::function<bool()> when);
    void onSync(std::function<void()> sync) { m_syncs.append(std::move(sync)); }
    void sync();
    void changed();

    // The value a stop k of n stands for, as stored.
    static int sliderValue(const SliderRange& range, int stop);
    static int sliderStops(const SliderRange& range);

private:
    PrintTemplateLayout& m_layout;
    std::function<void()> m_changed;
    QList<std::function<void()>> m_syncs;
    bool m_syncing = false;
};

} // namespace oravela
