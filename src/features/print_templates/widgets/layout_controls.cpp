/*
 * Builds form controls that edit one shared print layout. A change follows one path: the control's
 * handler writes to the layout and calls changed(), which runs the registered syncs and then tells
 * the owner. Switches, ticks, selects and sliders register a sync that shows their value again.
 * m_syncing marks the time when controls are being set from the layout, so that their signals are
 * not taken for edits.
 */
#include "features/print_templates/widgets/layout_controls.h"

#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/select/app_select_field.h"
#include "features/print_templates/widgets/wide_tick_box.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace oravela {

// The layout is held by reference and must outlive this object. The callback must not be empty,
// since changed() calls it without a test.
LayoutControls::LayoutControls(PrintTemplateLayout& layout, std::function<void()> changed, QObject* parent)
    : QObject(parent)
    , m_layout(layout)
    , m_changed(std::move(changed))
{
}

void LayoutControls::sync()
{
    // Setting a control emits the same signal as a user's change. Without this flag the handlers
    // would write back and call changed() again from within the loop. The syncs hold plain widget
    // pointers, so the widgets must still exist here.
    m_syncing = true;
    for (const auto& sync : std::as_const(m_syncs))
        sync();
    m_syncing = false;
}

void LayoutControls::changed()
{
    if (m_syncing)
        return;
    // The controls are brought in line first, so the owner's callback finds them matching the
    // layout, dependent visibility included.
    sync();
    m_changed();
}

void LayoutControls::visibleWhen(QWidget* widget, std::function<bool()> when)
{
    // Only registers the condition; the widget keeps its present visibility until the next sync().
    onSync([widget, when] { widget->setVisible(when()); });
}

QWidget* LayoutControls::plainSwitch(
    const QString& name, const QString& label, std::function<bool()> get, std::function<void(bool)> set)
{
    // The row has no parent yet: the caller places it and thereby takes it over.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* toggle = new AppSwitch(row);
    toggle->setObjectName(name);
    toggle->setCheckable(true);
    toggle->setText(label);
    toggle->setAccessibleName(label);
    auto* text = new QLabel(label, row);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setBuddy(toggle);
    line->addWidget(toggle);
    line->addWidget(text, 1);
    connect(toggle, &AppSwitch::toggled, this, [this, set](bool on) {
        if (m_syncing)
            return;
        set(on);
        changed();
    });
    onSync([toggle, get] { toggle->setChecked(get()); });
    toggle->setChecked(get());
    return row;
}

QWidget* LayoutControls::flagSwitch(const QString& key, const QString& label)
{
    // Uses the same "flag_" object name as ticks(), so a flag's control is found the same way in
    // either form.
    return plainSwitch(
        QStringLiteral("flag_") + key, label, [this, key] { return m_layout.flag(key); },
        [this, key](bool on) { m_layout.setFlag(key, on); });
}

QWidget* LayoutControls::ticks(const QList<std::pair<QString, QString>>& flags, int itemWidth)
{
    auto* box = new QWidget;
    // Items of one width wrap onto as many rows as the panel's width asks.
    auto* row = new FlowLayout(box, 0, 4);
    row->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < flags.size(); ++i) {
        const QString key = flags.at(i).first;
        auto* tick = new WideTickBox(flags.at(i).second, box);
        tick->setObjectName(QStringLiteral("flag_") + key);
        tick->setFixedWidth(itemWidth);
        connect(tick, &QCheckBox::toggled, this, [this, key](bool on) {
            if (m_syncing)
                return;
            m_layout.setFlag(key, on);
            changed();
        });
        onSync([this, tick, key] { tick->setChecked(m_layout.flag(key)); });
        tick->setChecked(m_layout.flag(key));
        row->addWidget(tick);
    }
    return box;
}

QWidget* LayoutControls::select(const QString& name, const QString& label, QList<AppSelectOption> options,
    std::function<QVariant()> get, std::function<void(const QVariant&)> set)
{
    auto* field = new AppSelectField(label);
    field->setObjectName(name);
    field->setOptions(std::move(options));
    // Set before the signal is connected, so the starting value is not written back as a choice.
    field->setValue(get());
    connect(field, &AppSelectField::valueChanged, this, [this, set](const QVariant& value) {
        // An invalid or null value means that nothing is chosen; the layout then keeps its last
        // value.
        if (m_syncing || !value.isValid() || value.isNull())
            return;
        set(value);
        changed();
    });
    // Only a value changed elsewhere is shown again: setting it rebuilds the field's content.
    onSync([field, get] {
        if (field->value() != get())
            field->setValue(get());
    });
    return field;
}

QWidget* LayoutControls::wordSelect(const QString& key, const QString& label, QList<AppSelectOption> options)
{
    return select(
        QStringLiteral("select_") + key, label, std::move(options),
        [this, key] { return QVariant(m_layout.word(key)); },
        [this, key](const QVariant& value) { m_layout.setValue(key, value.toString()); });
}

int LayoutControls::sliderStops(const SliderRange& range)
{
    // Integer division: 0 to 100 in steps of 5 gives 20 stops, while 0 to 500 in steps of 2 would
    // give 250 and is cut to 100. The lower bound of 1 keeps sliderValue() from dividing by zero
    // when the range is smaller than a step. The step itself must not be 0.
    return std::clamp((range.max - range.min) / range.step, 1, 100);
}

int LayoutControls::sliderValue(const SliderRange& range, int stop)
{
    const int stops = sliderStops(range);
    // Spreads the stops evenly, so the last one lands exactly on max even if the step does not
    // divide the range: 10 to 24 in steps of 5 has 2 stops, standing for 10, 17 and 24. With 7 of
    // 20 stops on 0 to 100 the value is 35.
    return int(std::lround(range.min + double(range.max - range.min) * stop / stops));
}

QWidget* LayoutControls::slider(
    const QString& key, const QString& title, SliderRange range, std::function<int()> unsetShows)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 2, 0, 2);
    auto* caption = new QLabel(box);
    caption->setObjectName(QStringLiteral("caption_") + key);
    caption->setProperty("textRole", QStringLiteral("muted"));
    auto* bar = new QSlider(Qt::Horizontal, box);
    bar->setObjectName(QStringLiteral("slider_") + key);
    bar->setRange(0, sliderStops(range));
    bar->setAccessibleName(title);
    column->addWidget(caption);
    column->addWidget(bar);
    const auto shownValue = [this, key, unsetShows] {
        const QJsonValue value = m_layout.options.value(key);
        // A null value counts as unset and shows the substitute without storing it; with no
        // substitute given it reads as 0.
        return value.isNull() && unsetShows ? unsetShows() : value.toInt();
    };
    const auto show = [caption, bar, title, range, shownValue] {
        const int value = shownValue();
        caption->setText(QStringLiteral("%1: %2%3").arg(title).arg(value).arg(range.unit));
        // The caption tells the stored value, while the thumb can only stand on a stop within the
        // range. On 0 to 100 with 20 stops, 33 puts the thumb on stop 7 (6.6 rounded), and 130
        // puts it on stop 20. The range needs max above min, or this divides by zero.
        const double clamped = std::clamp(value, range.min, range.max);
        // show() also runs outside sync(), where m_syncing does not help. Without the blocker,
        // placing the thumb could store the rounded value, such as 35 over 33.
        const QSignalBlocker quiet(bar);
        bar->setValue(int(std::lround((clamped - range.min) * sliderStops(range) / double(range.max - range.min))));
    };
    // While the thumb is dragged a bubble over it tells the value it would store.
    connect(bar, &QSlider::sliderMoved, bar, [bar, range](int stop) {
        // The option is filled by hand because the slider's own initStyleOption() is protected. It
        // takes the stop from the signal, as the slider's value is not yet updated when
        // sliderMoved arrives.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = stop;
        option.sliderValue = stop;
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar);
        QToolTip::showText(bar->mapToGlobal(QPoint(thumb.center().x(), thumb.top())),
            QString::number(sliderValue(range, stop)) + range.unit, bar);
    });
    connect(bar, &QSlider::valueChanged, this, [this, key, range](int stop) {
        if (m_syncing)
            return;
        // The bar counts stops, not values, so the stop is converted before it is stored.
        m_layout.setValue(key, sliderValue(range, stop));
        changed();
    });
    onSync(show);
    show();
    return box;
}

namespace {

// A text field in the kit's labelled frame.
std::pair<QWidget*, QLineEdit*> labelledEdit(const QString& name, const QString& label, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    return { new AppFieldFrame(label, edit), edit };
}

} // namespace

QWidget* LayoutControls::marginField(const QString& name, const QString& label, int PrintTemplateLayout::*margin)
{
    const auto [box, edit] = labelledEdit(name, label, QString::number(m_layout.*margin));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textEdited reports only the user's typing, not setText(), so no m_syncing test is needed.
    connect(edit, &QLineEdit::textEdited, this, [this, margin](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        // Text that is not a whole number, such as an empty field, leaves the last margin in
        // place; " 12 " is trimmed and stored as 12.
        if (!ok)
            return;
        m_layout.*margin = value;
        changed();
    });
    return box;
}

QWidget* LayoutControls::textField(const QString& name, const QString& label, QString PrintTemplateLayout::*text)
{
    const auto [box, edit] = labelledEdit(name, label, m_layout.*text);
    connect(edit, &QLineEdit::textEdited, this, [this, text](const QString& typed) {
        // Stored as typed, blanks and empty text included.
        m_layout.*text = typed;
        changed();
    });
    return box;
}

} // namespace oravela

#include "moc_layout_controls.cpp"
