/*
 * Loads the clinic's option lists, lets the user edit one kind at a time and writes them back on
 * request. Changes go into m_lists first, and redraw then rebuilds the rows and sets the state of
 * the buttons from m_lists, m_kind, m_loaded, m_loading and m_saving. Rows carry their index from
 * the moment they are built, so a change to a list has to be followed by redraw. Dragging and row
 * clicks pass through eventFilter, keyboard moves through moveByKeyboard, and both kinds of move
 * end in moveEntry.
 */
#include "features/patients/widgets/settings/patient_lists_tab.h"

#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/widgets/settings/option_row_handle.h"
#include "features/patients/widgets/settings/patient_option_edit_dialog.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Marks a drag as one of option rows; the host accepts the hover of a drag only if it carries this
// format.
const QString optionRowMime = QStringLiteral("application/x-oravela-option-row");

// A reply without an organization or settings object gives an empty object, as toObject does for a
// missing value.
QJsonObject organizationSettingsOf(const QJsonObject& reply)
{
    return reply.value(u"organization").toObject().value(u"settings").toObject();
}

// Reads the settings again just before writing: the "patients" section goes back whole, with what others
// changed in it meanwhile.
QCoro::Task<> sendPatientOptionLists(PatientOptionLists lists)
{
    // The lists arrive by value, so entries changed in the tab while the requests run don't alter
    // what this save writes.
    const UnitApi& units = readProvider(unitApiProvider);
    const QJsonObject current = organizationSettingsOf(co_await units.getOrganization());
    const QJsonObject merged = lists.mergedInto(current);
    // Only the "patients" section goes into the request; the other settings just read are left out
    // of it.
    QJsonObject sections;
    sections.insert(QStringLiteral("patients"), merged.value(QStringLiteral("patients")));
    co_await units.updateOrganizationSettings(sections);
}

} // namespace

PatientListsTab::PatientListsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientListsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_bar = new AppSegmentedBar({}, this);
    column->addWidget(m_bar);
    auto* hintRow = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Estas opções aparecem no cadastro de pacientes desta clínica."), this);
    hint->setWordWrap(true);
    hint->setProperty("textRole", QStringLiteral("muted"));
    hintRow->addWidget(hint, 1);
    m_add = makeTextButton(QString(), this);
    m_add->setObjectName(QStringLiteral("patientListsAdd"));
    m_add->setIcon(appIcon(AppIconKind::add, appColors().sage600, 18));
    connect(m_add, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
    hintRow->addWidget(m_add);
    column->addLayout(hintRow);
    m_rowsHost = new QWidget(this);
    // The host takes the drops for all rows, and the tab handles them in eventFilter. Drop
    // positions are thus in the host's coordinates, the same as the rows' geometry.
    m_rowsHost->setAcceptDrops(true);
    m_rowsHost->installEventFilter(this);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    column->addWidget(m_rowsHost);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("patientListsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty);
    m_spinner = new BusySpinner(28, currentAccent().primary, this);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    m_save = makeFilledButton(QStringLiteral("Salvar listas"), this);
    m_save->setObjectName(QStringLiteral("patientListsSave"));
    m_save->setIcon(themedIcon(u"save", appColors().surface));
    m_saveBusy = new BusyButtonIcon(m_save, appColors().surface);
    connect(m_save, &QPushButton::clicked, this, &PatientListsTab::save);
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);
    column->addStretch(1);
    // Comes last because load calls redraw at once, and that uses the bar, the buttons, the labels
    // and the spinner made above. It also supplies the texts left empty here.
    load();
}

void PatientListsTab::load()
{
    m_loading = true;
    redraw();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(unitApiProvider).getOrganization(),
        [this](QJsonObject reply) {
            m_lists.read(organizationSettingsOf(reply));
            m_loaded = true;
            m_loading = false;
            redraw();
        },
        [this](std::exception_ptr) {
            // m_loaded stays false after a failed load, which keeps the add and save buttons
            // disabled: lists that were never read can't be written over the stored ones.
            m_loading = false;
            AppNotice::show(this, QStringLiteral("Não foi possível carregar as listas."), AppNoticeType::error);
            redraw();
        });
}

void PatientListsTab::showKind(Kind kind)
{
    m_kind = kind;
    redraw();
}

// Brings the whole tab in line with the state, and can be called at any time after construction.
// While loading, the old rows are removed and no new ones are built, so the spinner stands alone.
void PatientListsTab::redraw()
{
    QList<AppSegmentedItem> segments;
    for (const Kind kind : { Kind::insurance, Kind::howFound, Kind::tag })
        segments.append({ PatientOptionLists::segmentLabel(kind), kind == m_kind, [this, kind] { showKind(kind); } });
    m_bar->setItems(segments);
    const QString noun = PatientOptionLists::noun(m_kind);
    m_add->setText(QStringLiteral("Adicionar ") + noun);
    m_add->setEnabled(m_loaded && !m_loading);
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* gone = item->widget()) {
            // A row's own button can be what led here, so the row is deleted later and not under
            // its running signal; until then it is hidden, as it is still a child of the host.
            gone->hide();
            gone->deleteLater();
        }
        delete item;
    }
    const QStringList& entries = m_lists.list(m_kind);
    if (!m_loading) {
        // Tab walks the rows where they stand, between "Adicionar" and "Salvar listas".
        QWidget* previous = m_add;
        for (qsizetype index = 0; index < entries.size(); ++index) {
            QWidget* row = buildRow(index);
            m_rows->addWidget(row);
            // Shown now, not on the next turn of the loop: a key pressed meanwhile finds the new rows.
            row->show();
            // Labels don't take Tab and are skipped. With two editable rows the chain goes from
            // the add button through the controls of row 0, then those of row 1, and ends at the
            // save button.
            for (QWidget* control : row->findChildren<QWidget*>()) {
                if (control->focusPolicy() & Qt::TabFocus) {
                    setTabOrder(previous, control);
                    previous = control;
                }
            }
        }
        setTabOrder(previous, m_save);
    }
    m_empty->setText(QStringLiteral("Nenhum %1 cadastrado.").arg(noun));
    m_empty->setVisible(!m_loading && entries.isEmpty());
    m_spinner->setVisible(m_loading);
    m_save->setEnabled(m_loaded && !m_saving);
    m_saveBusy->setBusy(m_saving);
}

// A protected entry gets an explanatory line in place of the edit and remove buttons and no
// editIndex, so a click on its row does nothing; it can still be moved by its handle.
QWidget* PatientListsTab::buildRow(qsizetype index)
{
    const QString entry = m_lists.list(m_kind).at(index);
    const bool fixed = PatientOptionLists::isProtected(m_kind, entry);
    auto* row = new QWidget(m_rowsHost);
    row->setObjectName(QStringLiteral("patientListsRow"));
    // moveByKeyboard finds the moved row again through this property.
    row->setProperty("entry", entry);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    auto* handle = new OptionRowHandle(entry, index, row);
    handle->installEventFilter(this);
    connect(handle, &OptionRowHandle::moveAsked, this, &PatientListsTab::moveByKeyboard);
    line->addWidget(handle);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(entry, row);
    // Entries are typed by users: plain text shows any tags in them literally.
    title->setTextFormat(Qt::PlainText);
    texts->addWidget(title);
    if (fixed) {
        auto* subtitle = new QLabel(QStringLiteral("Opção fixa para convênios digitados na mão"), row);
        subtitle->setProperty("textRole", QStringLiteral("muted"));
        texts->addWidget(subtitle);
    }
    line->addLayout(texts, 1);
    if (!fixed) {
        // A tap on the row edits it, as its edit button does.
        row->setProperty("editIndex", qlonglong(index));
        row->installEventFilter(this);
        auto* editButton = new AppIconButton(AppIconKind::settings, QStringLiteral("Editar"), row);
        editButton->setIconName(QStringLiteral("edit"));
        connect(editButton, &AppIconButton::clicked, this, [this, index] { edit(index); });
        auto* removeButton = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), row);
        removeButton->setIconName(QStringLiteral("delete"));
        connect(removeButton, &AppIconButton::clicked, this, [this, index] { remove(index); });
        line->addWidget(editButton);
        line->addWidget(removeButton);
    }
    return row;
}

// Without an index a new entry is added; with one, that entry is replaced. The size is tested
// before at() is reached, so an index past the end just returns.
void PatientListsTab::edit(std::optional<qsizetype> index)
{
    const QStringList& entries = m_lists.list(m_kind);
    if (index && (*index >= entries.size() || PatientOptionLists::isProtected(m_kind, entries.at(*index))))
        return;
    // The kind is fixed now because the answer comes later, when m_kind may already stand for
    // another list.
    const Kind kind = m_kind;
    whileAlive(this,
        askPatientOptionText(this, PatientOptionLists::noun(kind), index ? entries.at(*index) : QString(), !index),
        [this, kind, index](std::optional<QString> text) {
            if (!text)
                return;
            // put gives back a message when it refuses the text, and that message is shown as a
            // warning.
            if (const auto refusal = m_lists.put(kind, index, *text))
                AppNotice::show(this, *refusal, AppNoticeType::warning);
            redraw();
        });
}

void PatientListsTab::remove(qsizetype index)
{
    if (const auto refusal = m_lists.remove(m_kind, index))
        AppNotice::show(this, *refusal, AppNoticeType::warning);
    redraw();
}

void PatientListsTab::moveEntry(qsizetype from, qsizetype to)
{
    m_lists.move(m_kind, from, to);
    redraw();
}

void PatientListsTab::moveByKeyboard(qsizetype from, qsizetype to)
{
    const QStringList& entries = m_lists.list(m_kind);
    // The handle adds its step without knowing the list's length: with 3 entries, row 2 stepping
    // down asks for 3 and row 0 stepping up asks for -1, and both stop here.
    if (from < 0 || from >= entries.size() || to < 0 || to >= entries.size())
        return;
    // Copied before the move, since afterwards the position can hold another entry.
    const QString entry = entries.at(from);
    moveEntry(from, to);
    // The rows were built again: the keyboard stays on the moved entry's handle, wherever it ended.
    for (int at = 0; at < m_rows->count(); ++at) {
        QWidget* row = m_rows->itemAt(at)->widget();
        auto* handle = row ? row->findChild<OptionRowHandle*>() : nullptr;
        if (handle && row->property("entry").toString() == entry) {
            handle->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void PatientListsTab::save()
{
    // Covers calls that don't come from an enabled button and keeps a second save from starting
    // while one runs.
    if (!m_loaded || m_saving)
        return;
    if (const auto refusal = m_lists.saveBlocker()) {
        AppNotice::show(this, *refusal, AppNoticeType::warning);
        return;
    }
    // Set before redraw, which disables the button and shows it busy. Both callbacks must clear it
    // before their own redraw, or the button would stay that way.
    m_saving = true;
    redraw();
    whileAlive(
        this, sendPatientOptionLists(m_lists),
        [this] {
            m_saving = false;
            redraw();
            AppNotice::show(this, QStringLiteral("Listas salvas."), AppNoticeType::success);
        },
        [this](std::exception_ptr error) {
            m_saving = false;
            redraw();
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao salvar as listas"), error), AppNoticeType::error);
        });
}

// Gives the last row whose centre lies above y, or 0 if there is none. With centres at 20, 62 and
// 104, y = 70 gives 1, y = 10 gives 0 and y = 300 gives 2, so the result never goes past the last
// row.
qsizetype PatientListsTab::dropIndexAt(int y) const
{
    qsizetype index = 0;
    for (int at = 0; at < m_rows->count(); ++at) {
        const QWidget* row = m_rows->itemAt(at)->widget();
        if (row && y > row->geometry().center().y())
            index = at;
    }
    return index;
}

// Serves three sources: the host for drops, editable rows for clicks and the handles for starting
// a drag. Handle events are still passed on at the end, so the handle keeps its own behaviour.
bool PatientListsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_rowsHost && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasFormat(optionRowMime))
            drag->acceptProposedAction();
        return true;
    }
    if (watched == m_rowsHost && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const qsizetype from = drop->mimeData()->data(optionRowMime).toLongLong();
        drop->acceptProposedAction();
        moveEntry(from, dropIndexAt(drop->position().toPoint().y()));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->property("editIndex").isValid()) {
        const auto* row = static_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release has to be inside the row: pressing on it and letting go elsewhere doesn't
        // open the editor.
        if (mouse->button() == Qt::LeftButton && row->rect().contains(mouse->position().toPoint())) {
            edit(watched->property("editIndex").toLongLong());
            return true;
        }
    }
    auto* handle = qobject_cast<OptionRowHandle*>(watched);
    if (!handle)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_pressIndex = handle->index();
    } else if (event->type() == QEvent::MouseMove && m_pressIndex >= 0) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Small movements stay a click. With a start distance of 10, moving 6 across and 5 down
        // gives 11 and starts the drag, while 4 and 5 give 9 and don't.
        if ((at - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            auto* mime = new QMimeData;
            // The index travels as decimal text, row 3 as "3", and the drop reads it back with
            // toLongLong.
            mime->setData(optionRowMime, QByteArray::number(m_pressIndex));
            // Cleared before exec, which returns only when the drag is over, so further mouse
            // moves don't start a second drag from the same press.
            m_pressIndex = -1;
            // The tab is the parent, not the handle: a drop rebuilds the rows while exec is still
            // running, and the handle goes with them.
            auto* drag = new QDrag(this);
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
            drag->deleteLater();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_patient_lists_tab.cpp"
