/*
 * Builds the popup for changing the unit in use. UnitSwitcherChoices::of() takes a snapshot of the
 * sign-in state, and the constructor turns it into rows: units in a scroll area, then clinic
 * change and settings. The menu switches nothing itself; each click emits a signal for the owner.
 * limitSurfaceHeight() can shorten the scrolling part afterwards.
 */
#include "features/auth/widgets/unit_switcher_menu.h"

#include "core/auth/auth_notifier.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/transparent_scroll_area.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace oravela {

namespace {

// Sent through switchRequested() in place of a unit id when all units are chosen.
const QString unitSwitcherAll = QStringLiteral("all");

// A missing or unreadable id becomes an empty string, which addSwitchRows() never marks as
// current.
QString unitSwitcherIdOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

// The mark of a row that is not the current choice: an empty ring.
QIcon unitSwitcherRing(const QColor& color)
{
    QPixmap ring(20, 20);
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6));
    // The 1.6 px pen reaches 0.8 px beyond the circle, from 2.2 to 17.8, so the ring is not
    // clipped by the 20 px pixmap.
    painter.drawEllipse(QRectF(3, 3, 14, 14));
    return QIcon(ring);
}

} // namespace

UnitSwitcherChoices UnitSwitcherChoices::of(const AuthNotifier& auth)
{
    UnitSwitcherChoices choices;
    choices.units = auth.availableUnits();
    choices.allUnitsScope = auth.isAllUnitsScope();
    const QJsonObject unit = auth.currentUnit().value_or(QJsonObject());
    // Under the all-units scope the id stays empty, so only the row for all units carries the
    // check mark.
    if (!choices.allUnitsScope)
        choices.currentUnitId = unitSwitcherIdOf(unit);
    choices.currentUnitName = readText(unit, u"name");
    choices.canUseAllUnits = auth.canUseAllUnitsScope();
    choices.severalClinics = auth.tenants().size() > 1;
    return choices;
}

UnitSwitcherMenu::UnitSwitcherMenu(QWidget* anchor, const UnitSwitcherChoices& choices, bool switching)
    : AppPopupPanel(anchor)
{
    setObjectName(QStringLiteral("unitSwitcherMenu"));
    // The shadow is drawn inside the widget, so both sides are added to keep the visible surface
    // menuWidth wide.
    setFixedWidth(menuWidth + 2 * shadow);
    body()->setContentsMargins(shadow, shadow + 6, shadow, shadow + 6);
    addSwitchRows(choices, switching);
    if (choices.severalClinics) {
        addDivider(body());
        QPushButton* clinics = addRow(body(), QStringLiteral("Trocar de clínica"), QStringLiteral("swap_horiz"), false);
        connect(clinics, &QPushButton::clicked, this, &UnitSwitcherMenu::chooseClinicRequested);
    }
    addDivider(body());
    // A unit's set-up opens from the units tab of the settings, where this row leads.
    QPushButton* manage = addRow(body(), QStringLiteral("Gerenciar clínicas"), QStringLiteral("settings"), false);
    connect(manage, &QPushButton::clicked, this, &UnitSwitcherMenu::manageUnitsRequested);
}

void UnitSwitcherMenu::addSwitchRows(const UnitSwitcherChoices& choices, bool switching)
{
    // With nothing to switch to, a plain line names the current unit. m_switchRows is not set in
    // this case, which limitSurfaceHeight() tests for.
    if (choices.units.isEmpty() && !choices.canUseAllUnits) {
        auto* line = new QLabel(
            choices.currentUnitName.isEmpty() ? QStringLiteral("Nenhuma unidade") : choices.currentUnitName, this);
        line->setContentsMargins(16, 10, 16, 10);
        body()->addWidget(line);
        return;
    }
    // A network of many units scrolls here; the clinic and settings rows below it stay in view.
    auto* content = new QWidget;
    m_switchRows = makeTransparentScrollArea(content, QStringLiteral("unitSwitcherRows"), this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<QPushButton*> rows;
    if (choices.canUseAllUnits) {
        QPushButton* all = addRow(column, QStringLiteral("Todas as clínicas"), {}, choices.allUnitsScope);
        connect(all, &QPushButton::clicked, this, [this] { Q_EMIT switchRequested(unitSwitcherAll); });
        rows.append(all);
        if (!choices.units.isEmpty())
            addDivider(column);
    }
    for (const QJsonObject& unit : choices.units) {
        const QString id = unitSwitcherIdOf(unit);
        // The test for an empty id matters: otherwise a unit without a readable id would equal the
        // empty current id and look selected.
        const bool current = !choices.currentUnitId.isEmpty() && id == choices.currentUnitId;
        QPushButton* row = addRow(column, readText(unit, u"name", QStringLiteral("Unidade")), {}, current);
        connect(row, &QPushButton::clicked, this, [this, id] { Q_EMIT switchRequested(id); });
        rows.append(row);
    }
    // Locks only the rows that switch units while a switch is running; the clinic and settings
    // rows stay usable.
    for (QPushButton* row : rows)
        row->setEnabled(!switching);
    // Measured with the rows' own style, which sets their padding.
    content->ensurePolished();
    // Asks for the full height of the rows, so nothing scrolls until limitSurfaceHeight() lowers
    // it.
    m_switchRows->setMinimumHeight(content->sizeHint().height());
    body()->addWidget(m_switchRows);
}

// Takes the excess height out of the scroll area alone. If the surface without shadows is 600 px
// and the limit 500, the overflow is 100 and a 400 px area becomes 300. It only shrinks: a later
// call with a larger limit returns early and does not restore the height.
void UnitSwitcherMenu::limitSurfaceHeight(int height)
{
    const int overflow = this->height() - 2 * shadow - height;
    if (!m_switchRows || overflow <= 0)
        return;
    // At least one row stays visible to scroll through.
    const int oneRow = m_switchRows->widget()->layout()->itemAt(0)->sizeHint().height();
    m_switchRows->setMinimumHeight(std::max(oneRow, m_switchRows->minimumHeight() - overflow));
    // Minimum and maximum are made equal so the layout cannot stretch the area again when
    // adjustSize() recomputes the popup.
    m_switchRows->setMaximumHeight(m_switchRows->minimumHeight());
    adjustSize();
}

// A row with `iconName`, or with the choice mark (a filled check or an empty ring) when it has none.
QPushButton* UnitSwitcherMenu::addRow(QVBoxLayout* column, const QString& text, const QString& iconName, bool selected)
{
    const AppColorsExt& colors = appColors();
    QPushButton* row = makeTextButton(text, this);
    if (!iconName.isEmpty())
        row->setIcon(themedIcon(iconName, colors.inkSoft));
    else
        row->setIcon(
            selected ? themedIcon(QStringLiteral("check_circle"), colors.sage600) : unitSwitcherRing(colors.inkMuted));
    // Matches the ring pixmap's 20 px, so the ring is not scaled down and lines up with the themed
    // icons.
    row->setIconSize(QSize(20, 20));
    // %1 becomes the bold weight for the selected row and nothing for the others.
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 16px; border-radius: 0; %1 }")
                           .arg(selected ? QStringLiteral("font-weight: 600;") : QString()));
    row->setCursor(Qt::PointingHandCursor);
    column->addWidget(row);
    return row;
}

void UnitSwitcherMenu::addDivider(QVBoxLayout* column) { column->addWidget(new DividerLine(this)); }

} // namespace oravela

#include "moc_unit_switcher_menu.cpp"
