/*
 * Shows a patient's exam requests and results as a scrolling column of cards, rebuilt from the
 * last reply on each change. load fetches the reply into m_state and settles which tab is open;
 * redraw then empties the column and lets build fill it again. Filter, tab, busy and comparing
 * flags live in the panel, not in the widgets, so a change sets the member first and calls redraw
 * after. The cards and buttons hold copies of their JSON and hand the work to m_actions. The
 * rights given at construction decide which controls are built.
 */
#include "features/clinical_media/patient_exams_panel.h"

#include "core/api/patient_file/patient_exam_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/clinical_media/clinical_media_hooks.h"
#include "features/clinical_media/models/exam_texts.h"
#include "features/clinical_media/models/exam_upload_rules.h"
#include "features/clinical_media/models/patient_exams.h"
#include "features/clinical_media/widgets/exam_attachment_dots.h"
#include "features/clinical_media/widgets/patient_exam_actions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

// A card the whole of which opens something, by a click or, reached by Tab, by Enter or Space; its own
// buttons keep their clicks.
class ExamCard : public QFrame
{
public:
    // TabFocus leaves the card unfocused after a mouse click, so the thick focus border appears
    // for keyboard users. The style is tied to the object name so that it does not spread to the
    // labels and buttons inside.
    ExamCard(std::function<void()> onOpen)
        : m_onOpen(std::move(onOpen))
    {
        setObjectName(QStringLiteral("examCard"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setStyleSheet(
            QStringLiteral("#examCard { background: %1; border: 1px solid %2; border-radius: 8px; }"
                           " #examCard:focus { border: 2px solid %3; }")
                .arg(appColors().surface.name(), appColors().borderSoft.name(), currentAccent().primary.name()));
    }

protected:
    // The release that ends a double click is no second click: the card opens once.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        m_doubleClicked = true;
        QFrame::mouseDoubleClickEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The flag is cleared on whatever release follows, even one outside the card or of another
        // button, so the next plain click counts again. A press dragged off the card and released
        // there opens nothing.
        const bool second = std::exchange(m_doubleClicked, false);
        if (!second && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onOpen();
        QFrame::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // Returning before the base class keeps the key event accepted, so the scroll area around
        // the card does not also act on Space.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            m_onOpen();
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> m_onOpen;
    // Set by a double click and taken back by the release that follows it.
    bool m_doubleClicked = false;
};

// A tinted notice; `strongSmall` writes its text small and semi-bold.
QWidget* examNoticeBox(
    const QString& icon, const QString& text, const QColor& tint, bool strongSmall, QWidget* trailing = nullptr)
{
    // The box starts without a parent; the layout it is added to adopts it, and the trailing
    // widget is adopted by the row in the same way.
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("examNotice"));
    // HexArgb writes the alpha into the colour; the plain name would drop it and paint a
    // half-transparent tint solid.
    box->setStyleSheet(
        QStringLiteral("#examNotice { background: %1; border-radius: 8px; }").arg(tint.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* mark = new QLabel(box);
    mark->setPixmap(iconPixmap(icon, appColors().ink, 18));
    row->addWidget(mark, 0, Qt::AlignTop);
    QLabel* label = makeWrappedLabel(text, box, strongSmall ? "small" : nullptr);
    label->setObjectName(QStringLiteral("examNoticeText"));
    if (strongSmall) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    row->addWidget(label, 1);
    if (trailing)
        row->addWidget(trailing);
    return box;
}

// Works on its own copy, so the theme colour passed in stays as it was.
QColor examTint(QColor color)
{
    color.setAlphaF(0.5);
    return color;
}

QWidget* examCardIcon(const QString& name, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(name, currentAccent().primary, 18));
    return icon;
}

} // namespace

// The column must exist before load runs, because load ends in a redraw that empties and refills
// it. m_actions is a child of the panel and goes with it.
PatientExamsPanel::PatientExamsPanel(QString patientId, ExamPanelRights rights, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_rights(rights)
    , m_filter(ExamRequestFilter::all)
    , m_actions(new PatientExamActions(this))
{
    setObjectName(QStringLiteral("patientExamsPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The content follows the width of the viewport, so wrapped labels break to fit instead of
    // widening the column.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    // Keeps a short list at the top; otherwise the spare height would be shared out among the
    // cards.
    m_column->setAlignment(Qt::AlignTop);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    load();
}

PatientExamsPanel::~PatientExamsPanel() = default;

// Before the first reply this gives a shared empty object, so callers can read lists and counts
// without checking. The reference points into m_state, so keep a copy for anything that must
// outlast a reload, as the card callbacks do.
const QJsonObject& PatientExamsPanel::reply() const
{
    static const QJsonObject none;
    return m_state.value() ? *m_state.value() : none;
}

// Buttons read the busy flag only while they are built, so the column has to be rebuilt for the
// change to show.
void PatientExamsPanel::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

void PatientExamsPanel::setComparing(bool comparing)
{
    m_comparing = comparing;
    redraw();
}

// Asked while the cards are built: a listener connected later gets its "Repetir pedido" button at
// the next redraw.
bool PatientExamsPanel::hearsRepeats() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&PatientExamsPanel::repeatDocumentRequested));
}

// Runs at construction and again from the retry button. It redraws twice: at once, to show the
// loading state, and when the answer or the error is in.
void PatientExamsPanel::load()
{
    // The optional lets the task be created inside the guard's block and still be used after it,
    // so the guard covers just the start of the request.
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientExamApiProvider).getPatientExams(m_patientId));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        // A failed reload keeps the exams already on screen and tells the error in a notice; with
        // nothing loaded yet, build shows the error state instead.
        if (error && m_state.hasValue())
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar exames"), error));
        if (!error) {
            // The selection counts only once a tab was chosen. Passing it here keeps an open tab
            // that now has no results, as long as its tag is still in the reply.
            const QList<ExamTab> tabs = examTabs(
                readList(reply(), u"tags"), readList(reply(), u"results"), m_tabChosen ? m_selectedTab : std::nullopt);
            const bool kept = m_tabChosen && std::any_of(tabs.begin(), tabs.end(), [this](const ExamTab& tab) {
                return tab.id == m_selectedTab;
            });
            // On the first answer, or when the open tab's tag is gone, the first tab with results
            // opens. With no tabs the selection becomes empty, which lists the results without a
            // tag.
            if (!kept) {
                m_tabChosen = true;
                m_selectedTab = firstExamTabWithResults(tabs);
            }
        }
        redraw();
    });
    redraw();
}

void PatientExamsPanel::redraw()
{
    // takeAt hands over the layout item but not its widget, so both have to be released here.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion is deferred because redraw can be called from a signal of one of these very
            // widgets, such as the filter chip; deleting it at once would destroy the sender in
            // mid-call. Hiding it keeps the old row from showing until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    build();
    // Shown at once rather than on the next turn of the event loop, so what was chosen shows right away.
    for (int index = 0; index < m_column->count(); ++index) {
        if (QWidget* widget = m_column->itemAt(index)->widget())
            widget->show();
    }
}

void PatientExamsPanel::build()
{
    // The spinner and the error state appear only while there is no value at all; a reload over
    // existing exams leaves them in view.
    if (!m_state.hasValue()) {
        if (m_state.isLoading())
            m_column->addWidget(new BusySpinner(28, appColors().sage600), 0, Qt::AlignCenter);
        else {
            auto* error = new ErrorState(QStringLiteral("Não foi possível carregar os exames. Tente de novo."));
            connect(error, &ErrorState::retryRequested, this, &PatientExamsPanel::load);
            m_column->addWidget(error);
        }
        return;
    }
    // The header and the loose attachments come before the empty check, so a patient with no exams
    // can still get a first one.
    addHeader();
    addClassifyNotice();
    const JsonList requests = readList(reply(), u"requests");
    const JsonList results = sortedExamResults(readList(reply(), u"results"));
    if (requests.isEmpty() && results.isEmpty()) {
        m_column->addWidget(
            makeWrappedLabel(QStringLiteral("Nenhum exame registrado para este paciente."), nullptr, "muted"));
        return;
    }
    if (!m_rights.requestsOnly)
        addFilter();
    // This count comes from the service, so the notice stays the same whichever filter is chosen,
    // unlike the badge beside the heading, which counts the listed requests.
    if (const qint64 pending = readInt(reply(), u"pending_count"); pending > 0)
        m_column->addWidget(examNoticeBox(
            QStringLiteral("pending_actions"), examPendingNotice(pending), examTint(appColors().gold200), true));
    // The grouping takes the sorted results of every tab, so a request shows its files whichever
    // tab is open below.
    addRequests(filteredExamRequests(requests, m_filter), examResultsByRequest(results));
    if (m_filter != ExamRequestFilter::withoutResult && !m_rights.requestsOnly)
        addResults(results, readList(reply(), u"tags"));
}

void PatientExamsPanel::addHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(makeWrappedLabel(m_rights.requestsOnly ? QStringLiteral("Solicitações de exame")
                                                          : QStringLiteral("Histórico de exames"),
                       header, "subtitle"),
        1);
    // The panel keeps the button in place while busy and only disables it. Passing no request
    // files the result on its own, while the button on a request card passes that request.
    if (m_rights.canTag) {
        auto* attach = new AppCreateButton(
            QStringLiteral("Anexar resultado"), AppIconKind::uploadFile, AppCreateButtonStyle::tonal, true, header);
        attach->setObjectName(QStringLiteral("examAttachResult"));
        attach->setEnabled(!m_busy);
        connect(attach, &QAbstractButton::clicked, this, [this] { m_actions->addExam(std::nullopt); });
        row->addWidget(attach);
    }
    if (!m_rights.requestsOnly)
        row->addWidget(compareControl());
    m_column->addWidget(header);
}

// Returns a widget without a parent for the header row to adopt. What it offers depends on the
// open tab, so switching tabs must redraw the header too.
QWidget* PatientExamsPanel::compareControl()
{
    // While a comparison runs, a disabled button takes the place of the normal one, so a second
    // run cannot be started from here.
    if (m_comparing) {
        auto* running = makeFilledButton(QStringLiteral("Gerando comparativo"));
        running->setObjectName(QStringLiteral("examComparing"));
        running->setEnabled(false);
        (new BusyButtonIcon(running, appColors().surface))->setBusy(true);
        return running;
    }
    const std::optional<QJsonObject> tag = examCompareTag(readList(reply(), u"tags"), m_selectedTab);
    auto* compare = new AppCreateButton(
        QStringLiteral("Comparar por IA"), AppIconKind::autoAwesome, AppCreateButtonStyle::primary, true);
    compare->setObjectName(QStringLiteral("examCompare"));
    compare->setEnabled(tag.has_value());
    compare->setToolTip(tag
            ? QStringLiteral("Lê os laudos desta aba e monta um relatório com os valores em tabela, uma "
                             "coluna por data, mais os gráficos.")
            : QStringLiteral("Comparar por IA funciona só em exame de sangue e bioimpedância."));
    // Connected only when there is a tag, since reading an empty optional would be undefined. The
    // tag is copied into the callback and stays valid after a reload.
    if (tag)
        connect(compare, &QAbstractButton::clicked, this, [this, tag = *tag] { m_actions->compare(tag); });
    return compare;
}

void PatientExamsPanel::addClassifyNotice()
{
    const JsonList unclassified = readList(reply(), u"unclassified");
    // With no tags in the reply the notice stays away, even when loose attachments are waiting.
    if (!m_rights.canTag || m_rights.requestsOnly || unclassified.isEmpty() || readList(reply(), u"tags").isEmpty())
        return;
    auto* mark = new AppCreateButton(
        QStringLiteral("Marcar como exame"), AppIconKind::checklist, AppCreateButtonStyle::tonal, true);
    mark->setObjectName(QStringLiteral("examClassify"));
    mark->setEnabled(!m_busy);
    connect(mark, &QAbstractButton::clicked, this, [this] { m_actions->classify(); });
    m_column->addWidget(examNoticeBox(
        QStringLiteral("biotech"), examClassifyNotice(unclassified.size()), appColors().blue50, false, mark));
}

void PatientExamsPanel::addFilter()
{
    auto* chip = new AppChipSelect(QStringLiteral("Resultado"));
    chip->setObjectName(QStringLiteral("examRequestFilter"));
    chip->setIcon(AppIconKind::checklist);
    // The options carry the enum values as ints, and the handler casts them back, so both sides
    // must use the same enum.
    chip->setOptions({ { int(ExamRequestFilter::all), QStringLiteral("Todas as solicitações") },
        { int(ExamRequestFilter::withResult), QStringLiteral("Com resultado") },
        { int(ExamRequestFilter::withoutResult), QStringLiteral("Sem resultado") } });
    // The value is set before the connection is made, so filling the chip cannot call redraw in
    // the middle of build.
    chip->setValue(int(m_filter));
    connect(chip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter = ExamRequestFilter(value.toInt());
        redraw();
    });
    m_column->addWidget(chip, 0, Qt::AlignLeft);
}

void PatientExamsPanel::addRequests(const JsonList& requests, const QHash<QString, JsonList>& joined)
{
    // An empty list gets a message only under "Sem resultado", where no results follow. Under the
    // other filters the section is left out and the results come next.
    if (requests.isEmpty()) {
        if (m_filter == ExamRequestFilter::withoutResult)
            m_column->addWidget(
                makeWrappedLabel(QStringLiteral("Nenhuma solicitação com esse filtro."), nullptr, "muted"));
        return;
    }
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeWrappedLabel(QStringLiteral("Solicitações"), nullptr, "subtitle"));
    // Counted over the filtered requests, so the badge disappears under "Com resultado", which
    // lists none that are pending.
    const auto open
        = std::count_if(requests.begin(), requests.end(), [](const QJsonObject& r) { return readBool(r, u"pending"); });
    if (open > 0)
        row->addWidget(new AppBadge(QStringLiteral("%1 em aberto").arg(open), BadgeTone::gold));
    row->addStretch(1);
    m_column->addWidget(heading);
    for (const QJsonObject& request : requests)
        m_column->addWidget(
            requestCard(request, joined.value(jsonIdAsString(request.value(u"id")).value_or(QString()))));
}

// Pending is tested before partial, so a request carrying both flags reads "Em aberto". Anything
// with neither flag reads "Com resultado".
QWidget* PatientExamsPanel::requestCard(const QJsonObject& request, const JsonList& joined)
{
    const JsonList files = examRequestFiles(joined);
    // The callback holds copies of the request and its files, because a reload may replace the
    // reply while the card still exists.
    auto* card = new ExamCard([this, request, files] { m_actions->openRequest(request, files); });
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* first = new QHBoxLayout;
    first->addWidget(examCardIcon(QStringLiteral("science"), card));
    first->addWidget(new ElidedLabel(readText(request, u"title", QStringLiteral("Exame")), card), 1);
    if (readBool(request, u"pending")) {
        first->addWidget(new AppBadge(QStringLiteral("Em aberto"), BadgeTone::gold, {}, card));
    } else if (readBool(request, u"partial")) {
        // The badge is a control of its own inside the card, so pressing it tells what is missing
        // while the rest of the card opens the request.
        auto* partial = new PressableWidget(card);
        partial->setObjectName(QStringLiteral("examPartialBadge"));
        partial->setCursor(Qt::PointingHandCursor);
        partial->setFocusPolicy(Qt::TabFocus);
        partial->setAccessibleName(QStringLiteral("Resultado parcial"));
        // A plain widget subclass draws its style sheet's border only with this attribute set.
        partial->setAttribute(Qt::WA_StyledBackground);
        // The transparent border takes the same two pixels as the focus border, so the badge does
        // not shift when it gains focus.
        partial->setStyleSheet(
            QStringLiteral("#examPartialBadge { border: 2px solid transparent; border-radius: 12px; }"
                           " #examPartialBadge:focus { border-color: %1; }")
                .arg(currentAccent().primary.name()));
        partial->setToolTip(QStringLiteral("Ver o que falta"));
        auto* mark = new QHBoxLayout(partial);
        mark->setContentsMargins(0, 0, 0, 0);
        mark->addWidget(new AppBadge(QStringLiteral("Resultado parcial"), BadgeTone::danger,
            themedIcon(u"warning", appColors().danger), partial));
        connect(partial, &PressableWidget::clicked, this,
            [this, request, joined] { m_actions->showPartial(request, joined); });
        first->addWidget(partial);
    } else {
        first->addWidget(new AppBadge(QStringLiteral("Com resultado"), BadgeTone::success, {}, card));
    }
    if (m_rights.canTag) {
        auto* attach = new AppIconButton(AppIconKind::attachFile, QStringLiteral("Anexar resultado"), card, 18, 32);
        attach->setObjectName(QStringLiteral("examRequestAttach"));
        attach->setEnabled(!m_busy);
        connect(attach, &AppIconButton::clicked, this, [this, request] { m_actions->addExam(request); });
        first->addWidget(attach);
    }
    column->addLayout(first);
    column->addWidget(requestActions(request, joined));
    // Typed results bring no file, so a request answered only by those gets no dots.
    if (!files.isEmpty())
        column->addWidget(new ExamAttachmentDots(files, 3, card));
    return card;
}

QWidget* PatientExamsPanel::requestActions(const QJsonObject& request, const JsonList& joined)
{
    Q_UNUSED(joined)
    auto* second = new QWidget;
    auto* row = new QHBoxLayout(second);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(makeWrappedLabel(QStringLiteral("Pedido em %1 por %2")
                                        .arg(examDayText(request.value(u"requested_at")),
                                            readText(request, u"requested_by", QStringLiteral("—"))),
                       second, "caption"),
        1);
    // Makes one text button, wires it and adds it to the row, so the buttons appear in the order
    // of the calls below.
    const auto add = [this, row, second](const QString& label, const QString& icon, auto action) {
        QPushButton* button = makeTextButton(label, second);
        button->setIcon(themedIcon(icon, appColors().sage600));
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    // Offered only when something listens for the repeat signal; without a listener the button
    // would do nothing.
    if (m_rights.canTag && hearsRepeats())
        add(QStringLiteral("Repetir pedido"), QStringLiteral("replay"),
            [this, request] { m_actions->repeatRequest(request); });
    const QJsonValue document = request.value(u"document_id");
    // Moving needs a document id that is text and a request without results; once one result is
    // counted the button is gone.
    if (m_rights.canTag && document.isString() && readInt(request, u"results_count") == 0)
        add(QStringLiteral("Mover de aba"), QStringLiteral("swap_horiz"),
            [this, id = document.toString()] { m_actions->moveRequest(id); });
    if (m_rights.canDelete)
        add(QStringLiteral("Excluir"), QStringLiteral("delete"),
            [this, request] { m_actions->deleteRequest(request); });
    return second;
}

void PatientExamsPanel::addResults(const JsonList& results, const JsonList& tags)
{
    m_column->addWidget(makeWrappedLabel(QStringLiteral("Resultados"), nullptr, "subtitle"));
    // The tabs are worked out from the full result list, so their counts do not change with the
    // tab that is open.
    const QList<ExamTab> tabs = examTabs(tags, results, m_selectedTab);
    QList<AppSegmentedItem> items;
    for (const ExamTab& tab : tabs) {
        const QString label = tab.count > 0 ? QStringLiteral("%1 (%2)").arg(tab.name).arg(tab.count) : tab.name;
        // The choice is stored before the redraw, which builds a new bar, the list of that tab and
        // the compare button from it. The id is copied because the tab list ends with this method.
        items.append({ label, tab.id == m_selectedTab, [this, id = tab.id] {
                          m_selectedTab = id;
                          redraw();
                      } });
    }
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // With no tabs the stretch fills the row, so "Etiquetas" stays at the right edge.
    if (!items.isEmpty())
        row->addWidget(new AppSegmentedBar(items), 1);
    else
        row->addStretch(1);
    // Needs both a hook that manages the tags and the settings right; either one alone leaves the
    // button out.
    if (readProvider(clinicalMediaHooksProvider).manageExamTags
        && hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"))) {
        QPushButton* manage = makeTextButton(QStringLiteral("Etiquetas"), bar);
        manage->setObjectName(QStringLiteral("examTagsManage"));
        manage->setIcon(themedIcon(u"label", appColors().sage600));
        manage->setToolTip(QStringLiteral("Gerenciar tags de exame"));
        connect(manage, &QPushButton::clicked, this, [this] { m_actions->manageTags(); });
        row->addWidget(manage, 0, Qt::AlignTop);
    }
    m_column->addWidget(bar);
    // Uses the already sorted list, so the cards come newest first. With no tab selected it gives
    // the results that have no tag.
    const JsonList shown = examResultsOfTab(results, m_selectedTab);
    if (shown.isEmpty())
        m_column->addWidget(makeWrappedLabel(QStringLiteral("Nenhum exame nesta aba."), nullptr, "muted"));
    for (const QJsonObject& result : shown)
        m_column->addWidget(resultCard(result, tags));
}

QWidget* PatientExamsPanel::resultCard(const QJsonObject& result, const JsonList& tags)
{
    auto* card = new ExamCard([this, result] { m_actions->openResult(result); });
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* first = new QHBoxLayout;
    first->addWidget(
        examCardIcon(readBool(result, u"text_only") ? QStringLiteral("notes") : QStringLiteral("attach_file"), card));
    first->addWidget(new ElidedLabel(readText(result, u"file_name", QStringLiteral("Arquivo")), card), 1);
    first->addWidget(tagChip(result, tags, card));
    auto* eye = new QLabel(card);
    eye->setPixmap(iconPixmap(u"visibility", appColors().inkMuted, 18));
    first->addWidget(eye);
    // The button is a child of the card and takes its own click, so deleting does not open the
    // result as well.
    if (m_rights.canDelete) {
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir exame"), card, 18, 32);
        remove->setIconName(QStringLiteral("delete"));
        connect(remove, &AppIconButton::clicked, this, [this, result] { m_actions->deleteResult(result); });
        first->addWidget(remove);
    }
    column->addLayout(first);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Enviado por %1 em %2")
            .arg(readText(result, u"uploaded_by", QStringLiteral("—")), examDayText(result.value(u"created_at"))),
        nullptr, "caption"));
    // Trimmed before the test, so a description of blanks adds no empty line; the result text
    // below is treated alike.
    if (const QString description = readText(result, u"description").trimmed(); !description.isEmpty())
        column->addWidget(makeWrappedLabel(description, nullptr, "small"));
    // Outside text: only through the sanitising preview.
    if (const QString text = readText(result, u"result_text").trimmed(); !text.isEmpty()) {
        auto* preview = new RichContentPreview(text, QJsonValue(), 3, card);
        preview->setObjectName(QStringLiteral("examResultText"));
        QFont small = preview->font();
        small.setPixelSize(12);
        preview->setFont(small);
        column->addWidget(preview);
    }
    return card;
}

QWidget* PatientExamsPanel::tagChip(const QJsonObject& result, const JsonList& tags, QWidget* parent)
{
    // A badge: neutral without a tag, sage with one; a button with a drop-down arrow where it can be changed.
    const BadgeTone tone = result.value(u"tag").isObject() ? BadgeTone::sage : BadgeTone::neutral;
    // Without the right to tag, or with no tags to choose from, a plain badge is shown; it has
    // nothing to press, so a click there opens the card.
    if (!m_rights.canTag || tags.isEmpty()) {
        auto* badge = new AppBadge(examResultTagName(result), tone, {}, parent);
        badge->setObjectName(QStringLiteral("examResultTag"));
        return badge;
    }
    const BadgeColors colors = badgeColors(tone);
    auto* tag = new QPushButton(plainButtonText(examResultTagName(result)), parent);
    tag->setObjectName(QStringLiteral("examResultTag"));
    tag->setCursor(Qt::PointingHandCursor);
    tag->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                       " padding: 0px 6px 0px 10px; min-height: 0px; font-size: 12px; font-weight: 600; }")
            .arg(colors.fill.name(QColor::HexArgb), colors.text.name()));
    tag->setIcon(appIcon(AppIconKind::dropDown, colors.text, 16));
    tag->setFixedHeight(24);
    // Right-to-left layout puts the icon after the text, which is where a drop-down arrow belongs.
    tag->setLayoutDirection(Qt::RightToLeft);
    tag->setToolTip(QStringLiteral("Trocar a etiqueta"));
    connect(tag, &QPushButton::clicked, this, [this, tag, result, tags] {
        // The menu is built anew on each click and deletes itself on closing, so menus do not pile
        // up. As a child of the chip it also goes when a redraw removes the chip.
        auto* menu = new QMenu(tag);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const QJsonObject& choice : tags) {
            const QString id = jsonIdAsString(choice.value(u"id")).value_or(QString());
            // The loop's id is copied into the callback, which runs after the loop is over. The
            // panel is the receiver, so the connection ends with it.
            connect(menu->addAction(plainButtonText(readText(choice, u"name"))), &QAction::triggered, this,
                [this, result, id] { m_actions->retagResult(result, id); });
        }
        // popup returns at once while the menu stays open, which is why the menu lives on the
        // heap. It opens at the chip's lower left corner.
        menu->popup(tag->mapToGlobal(QPoint(0, tag->height())));
    });
    return tag;
}

// Lets callers make the panel through a plain QWidget pointer; the parent passed in owns it, and
// without one the caller does.
QWidget* createPatientExamsPanel(const QString& patientId, ExamPanelRights rights, QWidget* parent)
{
    return new PatientExamsPanel(patientId, rights, parent);
}

} // namespace oravela

#include "moc_patient_exams_panel.cpp"
