/*
 * Lists the patient's saved documents, with a tag filter, a refresh button and a menu of actions
 * on each row. load() asks the service under a ticket and stores the answer in m_documents;
 * rebuild() then throws away the old widgets and makes rows, an empty notice or a failure card
 * from it. Row clicks and menu choices carry out nothing here: they emit actionChosen with an
 * action name and the document. The panel state supplies the patient, document type, tags and
 * rights, and is checked before use because it may be gone.
 */
#include "features/patient_documents_panel/widgets/patient_document_history.h"

#include "core/api/document/document_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/patient_documents_panel/models/document_history_rows.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/document_tags.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Gives an empty string when there is no usable id. The same function serves the menu lookup and
// the signing check, so their keys agree.
QString historyDocumentId(const QJsonObject& document)
{
    return jsonIdAsString(document.value(u"id")).value_or(QString());
}

// Adds only a hover background; clicking and the focus ring come from the base class.
class HistoryRow : public PressableWidget
{
public:
    using PressableWidget::PressableWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Painted before the base class, so the focus ring ends up on top of the background.
        if (isHovered()) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(appColors().borderSoft, 0.55));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        // The ring shows where the keyboard is.
        PressableWidget::paintEvent(event);
    }
};

} // namespace

// Builds the fixed frame once; everything inside m_list is replaced by rebuild(). No documents are
// requested here, so the first rebuild() works without a loaded list.
PatientDocumentHistory::PatientDocumentHistory(DocumentsPanelState* state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("patientDocumentHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Documentos do paciente"), this);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("titleSmall"));
    header->addWidget(title, 1);
    m_tagFilter = new AppChipSelect(QStringLiteral("Tag"), this);
    m_tagFilter->setObjectName(QStringLiteral("historyTagFilter"));
    m_tagFilter->setManage(
        document_tags::manageEntry([this] { whileAlive(this, document_tags::manage(this, m_state), [] {}); }));
    connect(m_tagFilter, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        // A null value means no filter, which load() passes on as an empty tagId.
        m_tagId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        whileAlive(this, load(), [] {});
    });
    header->addWidget(m_tagFilter);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), this, 18, 32);
    connect(m_refresh, &AppIconButton::clicked, this, [this] { whileAlive(this, load(), [] {}); });
    header->addWidget(m_refresh);
    column->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the header straight to the rows; the list scrolls to the row the keyboard is on.
    scroll->setFocusPolicy(Qt::NoFocus);
    m_listHost = new QWidget(scroll);
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_list->setAlignment(Qt::AlignTop);
    scroll->setWidget(m_listHost);
    column->addWidget(scroll, 1);
    m_spinner = new BusySpinner(24, currentAccent().primary, this);
    m_spinner->hide();
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    // A change of tags renews only the filter's choices; the rows keep their badges until the next
    // rebuild().
    connect(state, &DocumentsPanelState::tagsChanged, this, &PatientDocumentHistory::refreshFilter);
    connect(state, &DocumentsPanelState::cloudAvailabilityChanged, this, &PatientDocumentHistory::rebuild);
    refreshFilter();
    rebuild();
}

// The options are replaced first and the current choice is then set again from m_tagId, which
// holds the filter load() uses.
void PatientDocumentHistory::refreshFilter()
{
    if (!m_state)
        return;
    m_tagFilter->setOptions(document_tags::filterOptions(m_state->tags()));
    m_tagFilter->setValue(m_tagId ? QVariant(*m_tagId) : QVariant());
}

QCoro::Task<> PatientDocumentHistory::load()
{
    if (!m_state)
        co_return;
    // The widget can be destroyed during the request, so self is tested before any member is
    // touched afterwards.
    const QPointer<PatientDocumentHistory> self(this);
    // Marks this request as the newest one. If the tag is changed while an answer is pending, the
    // older answer fails the ticket test below and cannot replace the newer list.
    const auto ticket = m_documents.begin();
    // Only a list with nothing to show counts as loading. With five rows on screen a reload leaves
    // them visible without a spinner, and just the refresh button is disabled.
    m_loading = !m_documents.hasValue() || m_documents.value()->isEmpty();
    m_refresh->setEnabled(false);
    m_spinner->setVisible(m_loading);
    DocumentFilters filters;
    filters.patientId = m_state->inputs().patientId;
    filters.documentTypeId = m_state->documentTypeId();
    filters.tagId = m_tagId;
    try {
        QCoro::Task<JsonList> reading = readProvider(documentApiProvider).getDocuments(filters);
        JsonList found = co_await std::move(reading);
        // An outdated request returns without touching the button or spinner, because the newer
        // load() still needs them as they are and restores them itself.
        if (!self || !m_documents.succeed(ticket, std::move(found)))
            co_return;
    } catch (...) {
        // The list on screen stays; the next reload tries again.
        if (!self || !m_documents.fail(ticket, QString()))
            co_return;
    }
    // Must be cleared before rebuild(), which shows neither the empty notice nor the failure card
    // while it is set.
    m_loading = false;
    m_refresh->setEnabled(true);
    m_spinner->hide();
    rebuild();
}

// Makes the list's content afresh from m_documents, first removing whichever of rows, empty notice
// or failure card the last run left.
void PatientDocumentHistory::rebuild()
{
    for (QWidget* row : std::as_const(m_rows)) {
        // deleteLater() waits for the event loop, so hiding keeps the old widgets from showing
        // beside the new ones. It also lets a signal handler of such a widget finish first.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // The menu buttons are children of the rows being deleted, so their pointers must be forgotten
    // along with them.
    m_menus.clear();
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    if (m_failure) {
        m_failure->hide();
        m_failure->deleteLater();
        m_failure = nullptr;
    }
    const JsonList documents = m_documents.value().value_or(JsonList {});
    if (documents.isEmpty()) {
        if (m_loading)
            return;
        // The failure card needs a failed load and no earlier answer. After an earlier empty
        // answer, a failed reload shows the empty notice again.
        if (!m_documents.hasValue() && m_documents.status() == LoadStatus::failed) {
            showFailure();
            return;
        }
        // The wording depends on the filter, so an empty result under a tag is not mistaken for a
        // patient without documents.
        m_empty = new QLabel(m_tagId ? QStringLiteral("Nenhum documento com esta tag. Limpe o filtro para ver todos.")
                                     : QStringLiteral("Nenhum documento salvo para este paciente."),
            m_listHost);
        m_empty->setObjectName(QStringLiteral("historyEmpty"));
        m_empty->setTextFormat(Qt::PlainText);
        m_empty->setWordWrap(true);
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setContentsMargins(8, 32, 8, 32);
        m_list->addWidget(m_empty);
        m_empty->show();
        return;
    }
    for (int i = 0; i < documents.size(); ++i) {
        // A divider goes before every row but the first: three documents give three rows and two
        // dividers, all kept in m_rows so that the next rebuild() removes both kinds.
        if (i > 0) {
            auto* divider = new DividerLine(m_listHost);
            m_list->addWidget(divider);
            m_rows.append(divider);
            divider->show();
        }
        QWidget* row = buildRow(documents.at(i));
        m_list->addWidget(row);
        m_rows.append(row);
        row->show();
    }
    // Built after the page around it, the rows would otherwise come last in the Tab order.
    keepTabStopsInPlace(m_listHost);
}

// Shown in place of the rows; its retry runs load(), and the rebuild() that follows removes the
// card.
void PatientDocumentHistory::showFailure()
{
    m_failure = new ErrorState(QStringLiteral("Não foi possível carregar os documentos do paciente."), m_listHost);
    m_failure->setObjectName(QStringLiteral("historyFailure"));
    connect(m_failure, &ErrorState::retryRequested, this, [this] { whileAlive(this, load(), [] {}); });
    m_list->addWidget(m_failure);
    m_failure->show();
    keepTabStopsInPlace(m_listHost);
}

// Lays out icon, texts and menu button in one clickable row. The caller adds it to the list and to
// m_rows, and the handlers keep their own copy of the document, so they do not depend on the list
// staying unchanged.
QWidget* PatientDocumentHistory::buildRow(const QJsonObject& document)
{
    auto* row = new HistoryRow(m_listHost);
    row->setObjectName(QStringLiteral("historyDocumentRow"));
    row->setCursor(Qt::PointingHandCursor);
    row->setFocusRing(currentAccent().focus, 6);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 4, 8);
    layout->setSpacing(10);
    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("historyDocumentIcon"));
    icon->setProperty("iconName", QStringLiteral("article"));
    icon->setPixmap(iconPixmap(u"article", appColors().inkSoft, 20));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    const QString title = readText(document, u"title");
    auto* titleLabel = new QLabel(title.isEmpty() ? QStringLiteral("Documento") : title, row);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    text->addWidget(titleLabel);
    const QString line = document_history_rows::subtitleLine(document, readProvider(clinicClockProvider));
    if (!line.isEmpty()) {
        auto* subtitle = new QLabel(line, row);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setWordWrap(true);
        subtitle->setProperty("textRole", QStringLiteral("caption"));
        text->addWidget(subtitle);
    }
    auto* badges = new QWidget(row);
    auto* flow = new FlowLayout(badges, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // Tag names come first, then the status badges, in one flow layout that wraps when the row is
    // narrow.
    for (const QString& name : document_tags::namesOf(document))
        flow->addWidget(new AppBadge(name, BadgeTone::neutral, {}, badges));
    for (const document_history_rows::Badge& badge : document_history_rows::statusBadges(document))
        flow->addWidget(new AppBadge(badge.label, badge.tone, {}, badges));
    text->addWidget(badges);
    layout->addLayout(text, 1);
    auto* menu = new QToolButton(row);
    menu->setObjectName(QStringLiteral("historyRowMenu"));
    menu->setAutoRaise(true);
    menu->setIcon(themedIcon(u"more_vert", appColors().inkSoft));
    menu->setToolTip(QStringLiteral("Ações do documento"));
    connect(menu, &QToolButton::clicked, this, [this, menu, document] { showMenu(menu, document); });
    layout->addWidget(menu, 0, Qt::AlignTop);
    // Lets menuOf() find the button by document id. Documents without an id share the empty key,
    // so the last one built takes it.
    m_menus.insert(historyDocumentId(document), menu);
    // Clicking the row itself means print. The menu button handles its own presses, so opening the
    // menu does not also print.
    connect(row, &PressableWidget::clicked, this,
        [this, document] { Q_EMIT actionChosen(QStringLiteral("print"), document); });
    return row;
}

// Gives null for an id that has no row at the moment. The pointer is good only until the next
// rebuild().
QToolButton* PatientDocumentHistory::menuOf(const QString& documentId) const { return m_menus.value(documentId); }

// Rights, signing state and the clinic's time are read at each opening, so the entries follow the
// present situation and not the one when the row was built.
void PatientDocumentHistory::showMenu(QToolButton* button, const QJsonObject& document)
{
    if (!m_state)
        return;
    const AuthNotifier& auth = readProvider(authProvider);
    document_history_rows::MenuRights rights;
    rights.canCreate = m_state->inputs().canCreate;
    rights.canDelete = m_state->inputs().canDelete;
    rights.canApproveDeletion = auth.hasPermission(QStringLiteral("medical_records.approve_prescription_deletion"));
    rights.vidaasAvailable = m_state->vidaasAvailable();
    rights.birdIdAvailable = m_state->birdIdAvailable();
    rights.signing = m_state->isSigning(historyDocumentId(document));
    auto* menu = new QMenu(button);
    // popup() returns at once, so the menu has to outlive this function; it deletes itself on
    // closing, or goes with its parent button.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const document_history_rows::MenuEntry& entry :
        document_history_rows::menuEntries(document, rights, readProvider(clinicClockProvider).currentInstant())) {
        QAction* action = menu->addAction(entry.label);
        action->setEnabled(entry.enabled);
        const QString value = entry.value;
        // Captures copies of the value and the document, since the entry exists only for its loop
        // pass while the action fires later.
        connect(action, &QAction::triggered, this, [this, value, document] { Q_EMIT actionChosen(value, document); });
    }
    // Opens at the button's lower left corner: for a button 24 pixels high, the local point is (0,
    // 24), mapped to the screen.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace oravela

#include "moc_patient_document_history.cpp"
