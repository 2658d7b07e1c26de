#include "features/clinical_media/patient_exams_panel.h"

#include "core/api/patient_file/patient_file_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/clinical_media/models/patient_exams.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

QFrame* examCard()
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("examCard"));
    card->setStyleSheet(QStringLiteral("#examCard { background: %1; border: 1px solid %2; border-radius: 8px; }")
                            .arg(appColors().surface.name(), appColors().borderSoft.name()));
    return card;
}

QWidget* noticeBox(const QString& text, const QColor& tint)
{
    auto* box = new QLabel(text);
    box->setTextFormat(Qt::PlainText);
    box->setWordWrap(true);
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 10px 12px; font-weight: 600;")
                           .arg(tint.name(QColor::HexArgb)));
    return box;
}

AppBadge* requestStatus(const QJsonObject& request)
{
    if (readBool(request, u"pending"))
        return new AppBadge(QStringLiteral("Em aberto"), BadgeTone::gold);
    if (readBool(request, u"partial")) {
        auto* badge = new AppBadge(QStringLiteral("Resultado parcial"), BadgeTone::danger);
        QStringList missing;
        for (const QJsonValue& item : readArray(request, u"missing"))
            missing.append(item.toVariant().toString());
        if (!missing.isEmpty())
            badge->setToolTip(QStringLiteral("Falta: ") + missing.join(QStringLiteral(", ")));
        return badge;
    }
    return new AppBadge(QStringLiteral("Com resultado"), BadgeTone::success);
}

} // namespace

PatientExamsPanel::PatientExamsPanel(QString patientId, ExamPanelRights rights, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_rights(rights)
    , m_filter(ExamRequestFilter::all)
{
    setObjectName(QStringLiteral("patientExamsPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->setAlignment(Qt::AlignTop);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    load();
}

PatientExamsPanel::~PatientExamsPanel() = default;

const QJsonObject& PatientExamsPanel::reply() const
{
    static const QJsonObject none;
    return m_state.value() ? *m_state.value() : none;
}

void PatientExamsPanel::load()
{
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientFileApiProvider).getPatientExams(m_patientId));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr error) {
        if (error && m_state.hasValue())
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar exames"), error));
        if (!error) {
            const QList<ExamTab> tabs = examTabs(
                readList(reply(), u"tags"), readList(reply(), u"results"), m_tabChosen ? m_selectedTab : std::nullopt);
            const bool kept = m_tabChosen && std::any_of(tabs.begin(), tabs.end(), [this](const ExamTab& tab) {
                return tab.id == m_selectedTab;
            });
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
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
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
    if (!m_state.hasValue()) {
        if (m_state.isLoading())
            m_column->addWidget(new BusySpinner(28, appColors().sage600), 0, Qt::AlignCenter);
        else
            m_column->addWidget(
                makeWrappedLabel(QStringLiteral("Não foi possível carregar os exames. Tente de novo."), nullptr));
        return;
    }
    addHeader();
    const JsonList requests = readList(reply(), u"requests");
    const JsonList results = sortedExamResults(readList(reply(), u"results"));
    if (requests.isEmpty() && results.isEmpty()) {
        m_column->addWidget(
            makeWrappedLabel(QStringLiteral("Nenhum exame registrado para este paciente."), nullptr, "muted"));
        return;
    }
    addFilter();
    if (const qint64 pending = readInt(reply(), u"pending_count"); pending > 0) {
        QColor gold = appColors().gold200;
        gold.setAlphaF(0.5);
        m_column->addWidget(noticeBox(examPendingNotice(pending), gold));
    }
    addRequests(filteredExamRequests(requests, m_filter));
    if (m_filter != ExamRequestFilter::withoutResult)
        addResults(results, readList(reply(), u"tags"));
}

void PatientExamsPanel::addHeader()
{
    QLabel* title = makeWrappedLabel(QStringLiteral("Histórico de exames"), nullptr, "titleMedium");
    m_column->addWidget(title);
}

void PatientExamsPanel::addFilter()
{
    auto* chip = new AppChipSelect(QStringLiteral("Resultado"));
    chip->setObjectName(QStringLiteral("examRequestFilter"));
    chip->setOptions({ { int(ExamRequestFilter::all), QStringLiteral("Todas as solicitações") },
        { int(ExamRequestFilter::withResult), QStringLiteral("Com resultado") },
        { int(ExamRequestFilter::withoutResult), QStringLiteral("Sem resultado") } });
    chip->setValue(int(m_filter));
    connect(chip, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_filter = ExamRequestFilter(value.toInt());
        redraw();
    });
    m_column->addWidget(chip, 0, Qt::AlignLeft);
}

void PatientExamsPanel::addRequests(const JsonList& requests)
{
    if (requests.isEmpty()) {
        if (m_filter == ExamRequestFilter::withoutResult)
            m_column->addWidget(
                makeWrappedLabel(QStringLiteral("Nenhuma solicitação com esse filtro."), nullptr, "muted"));
        return;
    }
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeWrappedLabel(QStringLiteral("Solicitações"), nullptr, "titleSmall"));
    const auto open
        = std::count_if(requests.begin(), requests.end(), [](const QJsonObject& r) { return readBool(r, u"pending"); });
    if (open > 0)
        row->addWidget(new AppBadge(QStringLiteral("%1 em aberto").arg(open), BadgeTone::gold));
    row->addStretch(1);
    m_column->addWidget(heading);
    for (const QJsonObject& request : requests)
        m_column->addWidget(requestCard(request));
}

QWidget* PatientExamsPanel::requestCard(const QJsonObject& request)
{
    QFrame* card = examCard();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* first = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(iconPixmap(u"science", appColors().sage600, 18));
    first->addWidget(icon);
    first->addWidget(makeWrappedLabel(readText(request, u"title", QStringLiteral("Exame")), nullptr), 1);
    first->addWidget(requestStatus(request));
    column->addLayout(first);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Pedido em %1 por %2")
            .arg(examDayText(request.value(u"requested_at")), readText(request, u"requested_by", QStringLiteral("—"))),
        nullptr, "caption"));
    return card;
}

void PatientExamsPanel::addResults(const JsonList& results, const JsonList& tags)
{
    m_column->addWidget(makeWrappedLabel(QStringLiteral("Resultados"), nullptr, "titleSmall"));
    const QList<ExamTab> tabs = examTabs(tags, results, m_selectedTab);
    QList<AppSegmentedItem> items;
    for (const ExamTab& tab : tabs) {
        const QString label = tab.count > 0 ? QStringLiteral("%1 (%2)").arg(tab.name).arg(tab.count) : tab.name;
        items.append({ label, tab.id == m_selectedTab, [this, id = tab.id] {
                          m_selectedTab = id;
                          redraw();
                      } });
    }
    if (!items.isEmpty())
        m_column->addWidget(new AppSegmentedBar(items));
    const JsonList shown = examResultsOfTab(results, m_selectedTab);
    if (shown.isEmpty())
        m_column->addWidget(makeWrappedLabel(QStringLiteral("Nenhum exame nesta aba."), nullptr, "muted"));
    for (const QJsonObject& result : shown)
        m_column->addWidget(resultCard(result, tags));
}

QWidget* PatientExamsPanel::resultCard(const QJsonObject& result, const JsonList& tags)
{
    QFrame* card = examCard();
    card->setObjectName(QStringLiteral("examCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* first = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(
        iconPixmap(readBool(result, u"text_only") ? u"description" : u"attach_file", appColors().sage600, 18));
    first->addWidget(icon);
    first->addWidget(makeWrappedLabel(readText(result, u"file_name", QStringLiteral("Arquivo")), nullptr), 1);
    QPushButton* tag = makeTextButton(examResultTagName(result), card);
    tag->setObjectName(QStringLiteral("examResultTag"));
    tag->setEnabled(m_rights.canTag && !tags.isEmpty());
    if (tag->isEnabled()) {
        tag->setToolTip(QStringLiteral("Trocar a etiqueta"));
        connect(tag, &QPushButton::clicked, this, [this, tag, result, tags] {
            auto* menu = new QMenu(tag);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            for (const QJsonObject& choice : tags) {
                const QString id = jsonIdAsString(choice.value(u"id")).value_or(QString());
                connect(menu->addAction(readText(choice, u"name")), &QAction::triggered, this,
                    [this, result, id] { retagResult(result, id); });
            }
            menu->popup(tag->mapToGlobal(QPoint(0, tag->height())));
        });
    }
    first->addWidget(tag);
    if (m_rights.canDelete) {
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir exame"), card, 18, 32);
        remove->setIconName(QStringLiteral("delete"));
        connect(remove, &AppIconButton::clicked, this, [this, result] { deleteResult(result); });
        first->addWidget(remove);
    }
    column->addLayout(first);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Enviado por %1 em %2")
            .arg(readText(result, u"uploaded_by", QStringLiteral("—")), examDayText(result.value(u"created_at"))),
        nullptr, "caption"));
    if (const QString description = readText(result, u"description").trimmed(); !description.isEmpty())
        column->addWidget(makeWrappedLabel(description, nullptr, "caption"));
    // Outside text: only through the sanitising preview.
    if (const QString text = readText(result, u"result_text").trimmed(); !text.isEmpty())
        column->addWidget(new RichContentPreview(text, QJsonValue(), 3, card));
    return card;
}

QCoro::Task<> PatientExamsPanel::deleteResult(QJsonObject result)
{
    QPointer<PatientExamsPanel> self(this);
    const QString name = readText(result, u"file_name");
    ConfirmOptions question { QStringLiteral("Excluir exame"),
        QStringLiteral("Excluir %1 do histórico de exames?")
            .arg(name.isEmpty() ? QStringLiteral("este arquivo") : QStringLiteral("\"%1\"").arg(name)),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    const bool confirmed = co_await confirmAction(this, question);
    if (!self || !confirmed)
        co_return;
    try {
        co_await readProvider(patientFileApiProvider)
            .deletePatientAttachment(m_patientId, jsonIdAsString(result.value(u"id")).value_or(QString()));
    } catch (...) {
        if (self)
            AppNotice::error(this, QStringLiteral("Não foi possível excluir o exame. Tente de novo."));
        co_return;
    }
    if (!self)
        co_return;
    AppNotice::show(this, QStringLiteral("Exame excluído."));
    load();
}

QCoro::Task<> PatientExamsPanel::retagResult(QJsonObject result, QString tagId)
{
    if (jsonIdAsString(result.value(u"tag").toObject().value(u"id")) == tagId)
        co_return;
    QPointer<PatientExamsPanel> self(this);
    try {
        co_await readProvider(patientFileApiProvider)
            .tagExamResult(m_patientId, jsonIdAsString(result.value(u"id")).value_or(QString()), tagId);
    } catch (...) {
        if (self)
            AppNotice::show(this,
                messageFromError(
                    std::current_exception(), QStringLiteral("Não foi possível trocar a etiqueta. Tente de novo.")));
        co_return;
    }
    if (!self)
        co_return;
    AppNotice::show(this, QStringLiteral("Etiqueta trocada."));
    load();
}

QWidget* createPatientExamsPanel(const QString& patientId, ExamPanelRights rights, QWidget* parent)
{
    return new PatientExamsPanel(patientId, rights, parent);
}

} // namespace oravela

#include "moc_patient_exams_panel.cpp"
