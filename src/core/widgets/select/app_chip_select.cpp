/*
 * Keeps a pill's text in step with its options, value and label, and runs its menu. The setters
 * that affect the text store their state and go through updateText(). A click goes to open(),
 * which hands the options, value and manage entry to the search menu and takes the result later in
 * a callback.
 */
#include "core/widgets/select/app_chip_select.h"

#include "core/async/while_alive.h"
#include "core/widgets/select/app_select_search_menu.h"

#include <QKeySequence>

namespace oravela {

namespace {
constexpr int kShortMenuHeight = 320;
}

AppChipSelect::AppChipSelect(const QString& label, QWidget* parent)
    : AppChipShell(AppCreateButtonStyle::tonal, parent)
    , m_label(label)
{
    setObjectName(QStringLiteral("appChipSelect"));
    setTrailingIcon(AppIconKind::dropDown, 18);
    connect(this, &AppChipShell::clicked, this, &AppChipSelect::open);
    updateText();
}

void AppChipSelect::setOptions(QList<AppSelectOption> options)
{
    m_options = std::move(options);
    updateText();
}

void AppChipSelect::setValue(const QVariant& value)
{
    m_value = value;
    updateText();
}

void AppChipSelect::setLabel(const QString& label)
{
    m_label = label;
    updateText();
}

void AppChipSelect::setLabelWhenEmpty(bool labelWhenEmpty)
{
    m_labelWhenEmpty = labelWhenEmpty;
    updateText();
}

void AppChipSelect::setIcon(std::optional<AppIconKind> icon) { setLeadingIcon(icon); }

void AppChipSelect::setManage(std::optional<AppSelectManage> manage) { m_manage = std::move(manage); }

void AppChipSelect::updateText()
{
    const int chosen = indexOfOptionValue(m_options, m_value);
    const QString chosenLabel = chosen >= 0 ? m_options.at(chosen).label : QString();
    // With the flag on, a null value shows the label even when an option matches it; only an empty
    // label lets that option's text through.
    if (m_labelWhenEmpty && m_value.isNull())
        setText(m_label.isEmpty() ? chosenLabel : m_label);
    else
        setText(chosen >= 0 ? chosenLabel : m_label);
    // The chip paints its text as written: an "&" in an option's name is no shortcut mark.
    setShortcut(QKeySequence());
    updateGeometry();
}

void AppChipSelect::open()
{
    if (m_open)
        return;
    // Listeners may call setOptions() or disable the chip during this signal, so the enabled state
    // and the options are read only after it.
    Q_EMIT aboutToOpen();
    if (!isEnabled())
        return;
    SelectMenuSettings settings;
    settings.selected = m_value;
    // 8 options show the search box and leave the height limit at 0; 7 options give menu rows and
    // a limit of 320.
    settings.showSearch = m_options.size() >= searchableFrom;
    settings.maxHeight = settings.showSearch ? 0 : kShortMenuHeight;
    settings.menuRows = !settings.showSearch;
    // Cleared in both callbacks below: left true, it would make every later open() return at its
    // first check.
    m_open = true;
    whileAlive(
        this, showAppSelectSearchMenu(this, m_options, m_manage, settings),
        [this](std::optional<AppSelectMenuResult> result) {
            m_open = false;
            if (!result)
                return;
            if (result->manage) {
                // Taking the manage entry leaves the value as it was and sends no valueChanged.
                if (m_manage && m_manage->onTap)
                    m_manage->onTap();
                return;
            }
            m_value = result->value;
            updateText();
            Q_EMIT valueChanged(result->value);
        },
        [this](std::exception_ptr) { m_open = false; });
}

} // namespace oravela

#include "moc_app_chip_select.cpp"
