/*
 * Edits the order and visibility of sidebar entries, with m_ordered and m_visible as the truth and
 * the list rows as a view rebuilt from them. Ticks update m_visible directly; drops and keyboard
 * moves rewrite m_ordered, regroup it by section and call renderRows again. Both storing buttons
 * go through finish, which packs the choice into a QVariantMap, locks the controls, and closes the
 * dialog only when the save callback reports no error.
 */
#include "features/home/menu_customizer_dialog.h"

#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/nav_catalogue.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"
#include "features/home/menu_customizer_list.h"
#include "features/home/models/menu_customizer_order.h"
#include "features/home/nav_icon_painter.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Entry rows carry their sidebar key under this role; header rows leave it unset, which is how the
// rest of the code tells the two apart.
constexpr int menuCustomizerKeyRole = Qt::UserRole + 1;
constexpr int headerSpace = 16;
constexpr int firstHeaderSpace = 4;

// A section that is not in the catalogue shows its raw key as the title.
QString menuCustomizerSectionTitle(const QString& key)
{
    for (const SidebarSection& section : sidebarSections()) {
        if (section.key == key)
            return section.title;
    }
    return key;
}

} // namespace

MenuCustomizerDialog::MenuCustomizerDialog(
    const QList<AppNavItem>& offered, const QStringList& order, const QSet<QString>& hidden, QWidget* parent)
    : AppDialog(parent)
    , m_ordered(menuCustomizerOpeningOrder(offered, order))
    , m_list(new MenuCustomizerList(this))
{
    setObjectName(QStringLiteral("menuCustomizer"));
    m_list->setObjectName(QStringLiteral("menuCustomizerList"));
    setWindowTitle(QStringLiteral("Personalizar menu"));
    // m_visible has to be filled before renderRows, which takes each tick from it.
    for (const AppNavItem& item : m_ordered) {
        if (!hidden.contains(sidebarKeyOf(item)))
            m_visible.insert(sidebarKeyOf(item));
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 16);
    auto* title = new QLabel(QStringLiteral("Personalizar menu"), this);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    auto* hint = new QLabel(
        QStringLiteral("Desmarque para ocultar e arraste para ordenar dentro da seção. Vale só para você."), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkMuted.name()));
    column->addWidget(title);
    column->addWidget(hint);

    column->addWidget(m_list, 1);
    // itemChanged reports a change to any data of a row, not just its tick, so the handler reads
    // the check state afresh. Rows without a key are headers and are skipped.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const QString key = item->data(menuCustomizerKeyRole).toString();
        if (key.isEmpty())
            return;
        if (item->checkState() == Qt::Checked)
            m_visible.insert(key);
        else
            m_visible.remove(key);
    });
    connect(m_list, &ReorderHandleList::moveAsked, this, &MenuCustomizerDialog::moveByKeys);
    // The list has moved its row when this fires; regroup once the drop has finished.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
        [this] { QTimer::singleShot(0, this, &MenuCustomizerDialog::readDrop); });

    auto* buttons = new QHBoxLayout;
    auto* restore = makeTextButton(QStringLiteral("Restaurar padrão"), this);
    auto* cancel = makeOutlinedButton(QStringLiteral("Cancelar"), this);
    auto* save = makeFilledButton(QStringLiteral("Salvar"), this);
    buttons->addWidget(restore);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    BusySpinner* restoring = BusySpinner::inside(restore);
    BusySpinner* saving = BusySpinner::inside(save);
    // The list is among the controls, so ticks and order cannot change while a save is under way.
    m_controls = { restore, cancel, save, m_list };
    connect(restore, &QPushButton::clicked, this, [this, restoring] { finish(true, restoring); });
    connect(cancel, &QPushButton::clicked, this, &AppDialog::reject);
    connect(save, &QPushButton::clicked, this, [this, saving] { finish(false, saving); });
    // Nothing leaves while the choice is being stored: its answer decides whether the dialog closes.
    addLeaveGuard(this, [this] { return !m_saving; }, {});
    renderRows();
}

// Without a save callback the dialog closes at once with the result. With one, it stays open until
// the callback answers, and m_saving turns away a second call in the meantime.
void MenuCustomizerDialog::finish(bool restoreDefaults, BusySpinner* spinner)
{
    if (m_saving)
        return;
    const QVariant chosen = result(restoreDefaults);
    if (!m_save) {
        closeWith(chosen);
        return;
    }
    setSaving(true, spinner);
    // Begun before m_save runs and held until finish returns, so it covers the part of the save
    // that starts within this call.
    const WriteActionGuard keys(m_writes.begin(chosen));
    m_save(
        resultFrom(chosen), [dialog = QPointer<MenuCustomizerDialog>(this), chosen, spinner](std::exception_ptr error) {
            // The answer may arrive after the dialog is gone. This test comes before the spinner
            // is touched, since that sits inside one of the dialog's buttons.
            if (!dialog)
                return;
            // Clearing m_saving comes first: the leave guard answers false while it is set, and
            // closeWith follows.
            dialog->setSaving(false, spinner);
            if (!error)
                return dialog->closeWith(chosen);
            // Recorded under the same value that begin received, so a repeat of this choice can be
            // matched to it.
            dialog->m_writes.failed(chosen, error);
            // An unknown outcome gets a warning, because the menu may have been stored after all;
            // other errors say plainly that it was not.
            if (isOutcomeUnknown(error))
                AppNotice::warning(dialog, unconfirmedSaveText(error));
            else
                AppNotice::error(dialog, QStringLiteral("Não foi possível salvar o menu. Tente novamente."));
        });
}

void MenuCustomizerDialog::setSaving(bool saving, BusySpinner* spinner)
{
    m_saving = saving;
    spinner->setVisible(saving);
    for (QWidget* control : std::as_const(m_controls))
        control->setEnabled(!saving);
}

// Rebuilds every row, so item pointers and the current row do not survive a call.
void MenuCustomizerDialog::renderRows()
{
    // Rows join the list as they are constructed, so setData below would fire itemChanged before
    // the tick is set. The handler would read that as unticked and drop the key from m_visible,
    // leaving every row unticked.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    QString section;
    for (const AppNavItem& item : m_ordered) {
        // The count test gives the first entry a header even when its section is empty and so
        // equals the initial value.
        if (item.section != section || m_list->count() == 0) {
            section = item.section;
            auto* header = new QListWidgetItem(menuCustomizerSectionTitle(section), m_list);
            // Enabled only: a header cannot be selected, ticked or dragged.
            header->setFlags(Qt::ItemIsEnabled);
            header->setForeground(appColors().inkMuted);
            QFont font = m_list->font();
            font.setPixelSize(11);
            font.setWeight(QFont::DemiBold);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
            header->setFont(font);
            // Space above each section, less above the first.
            const int above = m_list->count() == 1 ? firstHeaderSpace : headerSpace;
            // Bottom alignment puts the extra height above the text. With metrics 14 high, the
            // first header is 14 + 4 + 4 = 22 tall and later ones 14 + 16 + 4 = 34.
            header->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
            const QFontMetrics metrics(font);
            header->setSizeHint(QSize(metrics.horizontalAdvance(header->text()) + 8, metrics.height() + above + 4));
        }
        const QString key = sidebarKeyOf(item);
        auto* row = new QListWidgetItem(navIcon(item.icon, appColors().ink, 18), item.label, m_list);
        row->setData(menuCustomizerKeyRole, key);
        // Drops are not enabled on the row itself, so a dragged entry lands between rows rather
        // than on one.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        row->setCheckState(m_visible.contains(key) ? Qt::Checked : Qt::Unchecked);
    }
    // The list's size hint is the sum of its rows, so the layout must ask for it again.
    m_list->updateGeometry();
}

// Reads the new order back from the rows, skipping headers, then regroups it. An entry dropped
// under another section's header returns to its own section when the rows are rendered.
void MenuCustomizerDialog::readDrop()
{
    QList<AppNavItem> dropped;
    for (int row = 0; row < m_list->count(); ++row) {
        const QString key = m_list->item(row)->data(menuCustomizerKeyRole).toString();
        for (const AppNavItem& item : std::as_const(m_ordered)) {
            if (!key.isEmpty() && sidebarKeyOf(item) == key)
                dropped.append(item);
        }
    }
    m_ordered = sortSidebarItemsByGroup(dropped);
    renderRows();
}

void MenuCustomizerDialog::moveEntry(int from, int to)
{
    m_ordered = moveMenuCustomizerEntry(m_ordered, from, to);
    renderRows();
}

// Row numbers include headers, while moveEntry counts entries only. With rows header, A, B,
// header, C, row 4 is entry 2, as two keyed rows precede it. toRow gives only the direction.
void MenuCustomizerDialog::moveByKeys(int fromRow, int toRow)
{
    // Read before the move, because renderRows deletes this item; the key then finds the new row
    // to make current.
    const QString key = m_list->item(fromRow)->data(menuCustomizerKeyRole).toString();
    int entry = 0;
    for (int row = 0; row < fromRow; ++row) {
        if (!m_list->item(row)->data(menuCustomizerKeyRole).toString().isEmpty())
            ++entry;
    }
    // One entry on, as a drop there does: past the section's edge it stays in its section.
    moveEntry(entry, toRow > fromRow ? entry + 1 : entry - 1);
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(menuCustomizerKeyRole).toString() == key)
            m_list->setCurrentRow(row);
    }
}

// Hidden entries keep their place in the order list too. Restoring defaults leaves both lists
// empty and sets the flag.
QVariant MenuCustomizerDialog::result(bool restoreDefaults) const
{
    QStringList order;
    QStringList hidden;
    if (!restoreDefaults) {
        for (const AppNavItem& item : m_ordered) {
            const QString key = sidebarKeyOf(item);
            order.append(key);
            if (!m_visible.contains(key))
                hidden.append(key);
        }
    }
    return QVariantMap { { QStringLiteral("order"), order }, { QStringLiteral("hidden"), hidden },
        { QStringLiteral("restoreDefaults"), restoreDefaults } };
}

// The inverse of result(), so the map keys must match. An invalid value gives empty lists and a
// false flag.
SidebarCustomizeResult MenuCustomizerDialog::resultFrom(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    return { .order = map.value(QStringLiteral("order")).toStringList(),
        .hidden = map.value(QStringLiteral("hidden")).toStringList(),
        .restoreDefaults = map.value(QStringLiteral("restoreDefaults")).toBool() };
}

} // namespace oravela

#include "moc_menu_customizer_dialog.cpp"
