/*
 * Shows a patient's open follow-ups in a collapsible card, grouped by category, and lets a user
 * with the right to write resolve them. m_followUps is the single source: redraw() rebuilds the
 * rows from it and hides the whole board when it is empty. Resolving takes the row away before the
 * service answers and puts it back on failure, whereas undoing waits for the answer. When an
 * answer is lost, the list is read again.
 */
#include "features/medical_records/widgets/patient_follow_ups_board.h"

#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/notices/app_notice.h"
#include "features/medical_records/models/follow_up_board.h"
#include "features/medical_records/widgets/record_scroll_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Compares whole objects, not ids, and gives -1 when the follow-up is no longer held.
int followUpIndexOf(const JsonList& list, const QJsonObject& followUp) { return int(list.indexOf(followUp)); }

} // namespace

// build() has to come first, as redraw() fills the widgets it makes. That first redraw() hides the
// board, since the list is empty until load() brings something.
PatientFollowUpsBoard::PatientFollowUpsBoard(QString patientId, bool canWrite, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_canWrite(canWrite)
{
    setObjectName(QStringLiteral("patientFollowUpsBoard"));
    build();
    redraw();
    load();
}

// The "Resolvido" buttons are made with the rows, so a changed right needs the rows built again.
void PatientFollowUpsBoard::setCanWrite(bool canWrite)
{
    if (canWrite == m_canWrite)
        return;
    m_canWrite = canWrite;
    redraw();
}

void PatientFollowUpsBoard::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    card->setPadding({ 14, 10, 14, 10 });
    layout->addWidget(card);
    auto* content = new QWidget(card);
    card->setContent(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_header = new QWidget(content);
    m_header->setObjectName(QStringLiteral("followUpsHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setFocusPolicy(Qt::TabFocus);
    // A plain widget has no click signal: eventFilter() makes the header act as a button, and the
    // tab focus above lets the keyboard reach it.
    m_header->installEventFilter(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(m_header);
    icon->setPixmap(iconPixmap(QStringLiteral("checklist"), currentAccent().primary, 18));
    row->addWidget(icon);
    m_title = new QLabel(m_header);
    m_title->setObjectName(QStringLiteral("followUpsTitle"));
    m_title->setProperty("textRole", QStringLiteral("subtitle"));
    row->addWidget(m_title);
    // Keeps the badge's place in the row, because redrawHeader() throws the badge away and makes a
    // new one each time.
    m_badgeSlot = new QWidget(m_header);
    auto* badgeLayout = new QHBoxLayout(m_badgeSlot);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_badgeSlot);
    row->addStretch(1);
    m_word = new QLabel(m_header);
    m_word->setProperty("textRole", QStringLiteral("muted"));
    row->addWidget(m_word);
    m_chevron = new QLabel(m_header);
    row->addWidget(m_chevron);
    column->addWidget(m_header);
    m_scroll = makeRecordScrollArea(content);
    auto* list = new QWidget(m_scroll);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 8, 0);
    m_list->setSpacing(4);
    setRecordScrollContent(m_scroll, list);
    column->addWidget(m_scroll);
}

void PatientFollowUpsBoard::load()
{
    // The request is created while the guard names this board as its owner; the optional carries
    // it out of that scope.
    std::optional<QCoro::Task<JsonList>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientRecordApiProvider).getPatientFollowUps(m_patientId));
    }
    // The board is a hint: a failed load keeps what it held, without a word.
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        if (error)
            return;
        m_followUps = m_state.value().value_or(JsonList {});
        redraw();
    });
}

// Rebuilds the board from m_followUps and m_expanded. Rows exist only while it is expanded;
// collapsed, the method stops after removing the old ones.
void PatientFollowUpsBoard::redraw()
{
    setVisible(!m_followUps.isEmpty());
    redrawHeader();
    // Rows go later: the click that resolved one is still being delivered to its button.
    while (QLayoutItem* old = m_list->takeAt(0)) {
        // takeAt() hands over the layout item, which does not own its widget, so the two are
        // deleted separately. The stretch at the end has no widget.
        if (QWidget* row = old->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete old;
    }
    m_scroll->setVisible(m_expanded);
    if (!m_expanded)
        return;
    for (const FollowUpCategory& category : followUpCategories())
        addCategory(category.key, category.title, category.icon);
    // The board may be on screen already: new rows show now, not on the next turn.
    for (int index = 0; index < m_list->count(); ++index) {
        // The stretch is not added yet, so these are the headings and rows just made.
        if (QWidget* row = m_list->itemAt(index)->widget())
            row->show();
    }
    m_list->addStretch(1);
    // Rows made on each answer: Tab reaches them in the board, not after the page.
    keepTabStopsInPlace(m_scroll);
    const int windowHeight = window() ? window()->height() : 768;
    // A fifth of the window or the height of the rows, whichever is less, kept within 96 and 220
    // pixels. In a window 900 high with rows needing 300 this gives 180; at 1400 the fifth is 280
    // and is cut to 220; rows needing only 40 still get 96.
    m_scroll->setFixedHeight(std::clamp(std::min(windowHeight / 5, m_list->sizeHint().height()), 96, 220));
}

// Separate from redraw() because the title and the word beside the chevron depend on the header's
// width, and so must also follow a resize that leaves the rows alone.
void PatientFollowUpsBoard::redrawHeader()
{
    const int width = m_header->width();
    const bool roomy = followUpHeaderIsRoomy(width);
    m_title->setText(followUpBoardTitle(width));
    // Deleted at once, so that the slot never holds the old badge beside the new one. Only direct
    // children are listed, because each takes its own children with it.
    qDeleteAll(m_badgeSlot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* badge = new CountBadge(
        int(m_followUps.size()), QStringLiteral("aberta"), QStringLiteral("abertas"), BadgeTone::gold, {}, m_badgeSlot);
    badge->setObjectName(QStringLiteral("followUpsCount"));
    m_badgeSlot->layout()->addWidget(badge);
    const QString word = m_expanded ? QStringLiteral("Recolher") : QStringLiteral("Ver");
    m_word->setText(word);
    m_word->setVisible(roomy);
    m_chevron->setPixmap(iconPixmap(m_expanded ? u"expand_less" : u"expand_more", appColors().inkMuted, 20));
    // In a narrow header the word is hidden, and this name still tells assistive tools what the
    // chevron stands for.
    m_chevron->setAccessibleName(word);
}

// Adds a heading and one row per follow-up of the category, or nothing at all when it has none, so
// no heading stands alone.
void PatientFollowUpsBoard::addCategory(const QString& key, const QString& title, const QString& icon)
{
    const JsonList items = followUpsOf(m_followUps, key);
    if (items.isEmpty())
        return;
    // The widget inside the scroll area that m_list lays out; headings and rows are made as its
    // children.
    QWidget* list = m_list->parentWidget();
    auto* heading = new QWidget(list);
    heading->setObjectName(QStringLiteral("followUpCategory_") + key);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(6);
    auto* glyph = new QLabel(heading);
    glyph->setPixmap(iconPixmap(icon, appColors().inkMuted, 16));
    row->addWidget(glyph);
    auto* name = new QLabel(title, heading);
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    row->addWidget(name);
    row->addStretch(1);
    // Only this category can be copied as text.
    if (key == u"send_to_patient") {
        QPushButton* copy = makeTextButton(QStringLiteral("Copiar orientações"), heading);
        copy->setIcon(themedIcon(QStringLiteral("content_copy"), currentAccent().primary));
        // Written with this-> because the button's local name hides the method copy().
        connect(copy, &QPushButton::clicked, this, [this, key] { this->copy(key); });
        row->addWidget(copy);
    }
    m_list->addWidget(heading);
    for (const QJsonObject& followUp : items)
        m_list->addWidget(itemRow(followUp, list));
}

// Builds one row: the text, the suffix for its recording if there is one, and the button only with
// the right to write.
QWidget* PatientFollowUpsBoard::itemRow(const QJsonObject& followUp, QWidget* parent)
{
    auto* item = new QWidget(parent);
    item->setObjectName(QStringLiteral("followUpItem"));
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(16, 0, 0, 0);
    // The service's text stays plain (escaped); the recording's day follows it in small muted type.
    const QString suffix = followUpRecordingSuffix(followUp, readProvider(clinicClockProvider));
    // The pre-wrap style keeps the line breaks and repeated spaces of the service's text, which
    // HTML would otherwise fold into one space. Escaping makes a text such as "a < b" appear as it
    // was typed.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>")
                       .arg(readText(followUp, u"text").toHtmlEscaped());
    if (!suffix.isEmpty())
        html += QStringLiteral("<span style=\"white-space:pre; font-size:small; color:%1\">%2</span>")
                    .arg(appColors().inkMuted.name(), suffix.toHtmlEscaped());
    auto* text = new QLabel(item);
    text->setObjectName(QStringLiteral("followUpText"));
    // Marked as the program's own markup, or the style's plain-text guard shows the tags themselves.
    showOwnMarkup(text, html);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    if (m_canWrite) {
        QPushButton* done = makeTextButton(QStringLiteral("Resolvido"), item);
        // The connection holds its own copy of the follow-up, and resolve() works on a reference
        // to it. That reference outlasts the redraw() in there because rows are deleted later, not
        // at once.
        connect(done, &QPushButton::clicked, this, [this, followUp] { resolve(followUp); });
        row->addWidget(done);
    }
    return item;
}

// Removes the follow-up first and asks the service afterwards, so the click shows its effect at
// once. The index is remembered for putting it back.
void PatientFollowUpsBoard::resolve(const QJsonObject& followUp)
{
    const int index = followUpIndexOf(m_followUps, followUp);
    // A second click on a row already taken out finds nothing and sends no second request.
    if (index < 0)
        return;
    // Of three follow-ups, resolving the second removes index 1; a failure or an undo inserts it
    // at 1 again.
    m_followUps.removeAt(index);
    redraw();
    const QString id = jsonIdAsString(followUp.value(u"id")).value_or(QString());
    std::optional<QCoro::Task<void>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientRecordApiProvider).resolvePatientFollowUp(m_patientId, id, true));
    }
    whileAlive(
        this, std::move(*task),
        [this, followUp, index] {
            AppNotice::show(this, QStringLiteral("Pendência resolvida."), AppNoticeType::info,
                { .actionLabel = QStringLiteral("Desfazer"), .onAction = [self = QPointer(this), followUp, index] {
                     if (self)
                         self->undo(followUp, index);
                 } });
        },
        [this, followUp, index](std::exception_ptr error) {
            // The row returns first, so the board is right for a plain refusal; after a lost
            // answer the read that follows replaces this guess.
            putBack(followUp, index);
            AppNotice::error(this, errorNotice(QStringLiteral("Não deu para marcar"), error));
            readAgainIfUnknown(error);
        });
}

// Asks the service to open the follow-up again, and the row returns only once that succeeded.
void PatientFollowUpsBoard::undo(const QJsonObject& followUp, int index)
{
    const QString id = jsonIdAsString(followUp.value(u"id")).value_or(QString());
    std::optional<QCoro::Task<void>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientRecordApiProvider).resolvePatientFollowUp(m_patientId, id, false));
    }
    // A failed undo leaves the follow-up resolved, and says so.
    whileAlive(
        this, std::move(*task), [this, followUp, index] { putBack(followUp, index); },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Não deu para desfazer"), error));
            readAgainIfUnknown(error);
        });
}

// A lost answer may hide a change the service made: its list tells, not the guess drawn here.
void PatientFollowUpsBoard::readAgainIfUnknown(std::exception_ptr error)
{
    // A definite failure changed nothing at the service, so only an unknown outcome is worth
    // another read.
    if (isOutcomeUnknown(error))
        load();
}

// The list may have become shorter since the index was taken: index 4 in a list of 2 is cut to 2,
// which appends.
void PatientFollowUpsBoard::putBack(const QJsonObject& followUp, int index)
{
    m_followUps.insert(std::clamp(index, 0, int(m_followUps.size())), followUp);
    redraw();
}

// Builds the text from the follow-ups held now, so those already resolved are left out. The notice
// appears only if the copy succeeded.
void PatientFollowUpsBoard::copy(const QString& category)
{
    if (copyToClipboard(followUpsCopyText(m_followUps, category), this))
        AppNotice::info(this, QStringLiteral("Orientações copiadas."));
}

void PatientFollowUpsBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    redrawHeader();
}

// Turns a left click, Space or Return on the header into a toggle. The type is tested before each
// cast, as only then is the event known to be of that class.
bool PatientFollowUpsBoard::eventFilter(QObject* watched, QEvent* event)
{
    const bool clicked
        = event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool pressed = event->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
            || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return);
    if (watched == m_header && (clicked || pressed)) {
        m_expanded = !m_expanded;
        // A full redraw, since expanding has to create the rows and not just reveal them.
        redraw();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_patient_follow_ups_board.cpp"
