/*
 * Holds the chosen values and mirrors them in the pill's text and in the panel while one is open.
 * The setters for options, values, label and manage entry end in refresh(), which updates the pill
 * and passes the selection on. A tick in the panel comes back through toggleValue(), which builds
 * a new list, stores it and then announces it. refresh() gives an open panel only the selection,
 * so new options reach the next panel.
 */
#include "core/widgets/select/app_multi_chip_select.h"

#include "core/widgets/select/multi_chip_select_panel.h"

#include <QKeySequence>

namespace oravela {

AppMultiChipSelect::AppMultiChipSelect(const QString& label, QWidget* parent)
    : AppChipShell(AppCreateButtonStyle::tonal, parent)
    , m_label(label)
{
    setObjectName(QStringLiteral("appMultiChipSelect"));
    setTrailingIcon(AppIconKind::dropDown, 18);
    connect(this, &AppChipShell::clicked, this, &AppMultiChipSelect::toggleMenu);
    refresh();
}

void AppMultiChipSelect::setOptions(QList<AppSelectOption> options)
{
    m_options = std::move(options);
    refresh();
}

void AppMultiChipSelect::setSelectedValues(QVariantList values)
{
    m_selected = std::move(values);
    refresh();
}

void AppMultiChipSelect::setLabel(const QString& label)
{
    m_label = label;
    refresh();
}

void AppMultiChipSelect::setIcon(std::optional<AppIconKind> icon) { setLeadingIcon(icon); }

void AppMultiChipSelect::setManage(std::optional<AppSelectManage> manage)
{
    m_manage = std::move(manage);
    refresh();
}

QString AppMultiChipSelect::chipText() const
{
    if (m_selected.isEmpty())
        return m_label;
    // A single value that matches no option, as before the options arrive, falls through to the
    // count: "Categoria: 1".
    if (m_selected.size() == 1) {
        const int index = indexOfOptionValue(m_options, m_selected.first());
        if (index >= 0)
            return m_options.at(index).label;
    }
    return m_label + QStringLiteral(": ") + QString::number(m_selected.size());
}

void AppMultiChipSelect::refresh()
{
    setText(chipText());
    // The chip paints its text as written: an "&" in an option's name is no shortcut mark.
    setShortcut(QKeySequence());
    // A manage entry keeps the chip enabled with an empty list, so that the menu can still be
    // opened to reach it.
    setEnabled(!m_options.isEmpty() || m_manage.has_value());
    if (m_panel)
        m_panel->setSelectedValues(m_selected);
    updateGeometry();
}

void AppMultiChipSelect::toggleMenu()
{
    if (m_panel) {
        m_panel->reject();
        return;
    }
    // Options set by a listener run refresh(), which may change the enabled state; that is why it
    // is checked after the signal.
    Q_EMIT aboutToOpen();
    if (!isEnabled())
        return;
    m_panel = new MultiChipSelectPanel(this, m_options, m_manage, m_options.size() >= searchableFrom);
    // Once the closed panel is deleted the QPointer turns null, which is how toggleMenu() and
    // refresh() know that no menu is open.
    m_panel->setAttribute(Qt::WA_DeleteOnClose);
    m_panel->setSelectedValues(m_selected);
    connect(m_panel, &MultiChipSelectPanel::toggled, this, &AppMultiChipSelect::toggleValue);
    connect(m_panel, &MultiChipSelectPanel::manageRequested, this, [this] {
        if (m_manage && m_manage->onTap)
            m_manage->onTap();
    });
    m_panel->reposition();
    m_panel->show();
}

void AppMultiChipSelect::toggleValue(const QVariant& value, bool checked)
{
    // The value is taken out in both cases, so checking it twice cannot list it twice. From [A,
    // B], unchecking A gives [B] and checking A again gives [B, A].
    QVariantList next;
    for (const QVariant& chosen : m_selected) {
        if (!sameOptionValue(chosen, value))
            next.append(chosen);
    }
    if (checked)
        next.append(value);
    // Stored before the signal, so a listener that reads selectedValues() gets the new list.
    setSelectedValues(next);
    Q_EMIT selectionChanged(next);
}

MultiChipSelectPanel* AppMultiChipSelect::openPanel() const { return m_panel; }

} // namespace oravela

#include "moc_app_multi_chip_select.cpp"
