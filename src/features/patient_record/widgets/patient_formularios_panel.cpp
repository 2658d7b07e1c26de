#include "features/patient_record/widgets/patient_formularios_panel.h"

#include "core/api/marketing/marketing_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_header.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/marketing/marketing_form_concierge.h"
#include "features/patient_record/models/patient_form_sends.h"
#include "features/patient_record/patient_forms_panel.h"
#include "features/patient_record/widgets/send_form_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The published forms are only the picker's choices: without them the sends still show.
QCoro::Task<PatientFormsData> loadPatientForms(QString patientId)
{
    auto sendsTask = readProvider(patientRecordApiProvider).getPatientFormularios(patientId);
    auto formsTask = readProvider(marketingApiProvider).getMarketingForms();
    PatientFormsData data;
    auto awaitedSends = co_await std::move(sendsTask);
    data.sends = std::move(awaitedSends);
    try {
        const JsonList forms = co_await std::move(formsTask);
        for (const QJsonObject& form : forms) {
            if (form.value(u"status").toString() == u"published")
                data.forms.append(form);
        }
    } catch (...) {
        data.forms.clear();
    }
    co_return data;
}

// The concierge sends a form whose follow-up settings are switched on.
bool patientFormAutoSends(const QJsonObject& form)
{
    return marketingFormConcierge(form).value(u"enabled") == QJsonValue(true);
}

QLabel* patientFormsMuted(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", QStringLiteral("muted"));
    return label;
}

// The small "FORMULÁRIOS" over the panel's title.
QLabel* patientFormsOverline()
{
    auto* label = new QLabel(QString::fromUtf8("FORMULÁRIOS"));
    label->setObjectName(QStringLiteral("patientFormsOverline"));
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(currentAccent().primary.name()));
    return label;
}

// A scroller as tall as its rows `width` wide, up to half the window's height; longer content scrolls, and
// the rows sit on the dialog's own surface.
QScrollArea* patientFormsScroll(QWidget* content, int width, const QWidget* context, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // setWidget() fills the content with the window colour.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // Measured in the fonts the style gives.
    content->ensurePolished();
    const QWidget* window = context ? context->window() : nullptr;
    const int cap = window ? window->height() / 2 : 400;
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    scroll->setMinimumHeight(std::min(std::max(wanted, content->minimumSizeHint().height()), cap));
    return scroll;
}

// Lists the answers of one send, question above answer; closes with "print" or "forms" when the user asked
// for the PDF or the forms tab.
class PatientFormAnswersDialog final : public AppDialog
{
public:
    PatientFormAnswersDialog(
        QWidget* context, const QString& title, const JsonList& answers, bool printable, bool toForms)
        : AppDialog(dialogParentFor(context))
    {
        setObjectName(QStringLiteral("patientFormAnswersDialog"));
        setWindowTitle(title);
        setFixedWidth(int(DialogMetrics::dialogWidth(context, 520)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 24);
        column->addWidget(new AppDialogTitle(title, this));
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        // Room for the scroll bar beside the answers.
        rows->setContentsMargins(0, 0, 12, 0);
        for (const QJsonObject& answer : answers) {
            rows->addWidget(patientFormsMuted(answer.value(u"question").toString(), list));
            auto* text = new QLabel(patientFormAnswerText(answer.value(u"answer")), list);
            // The patient's own words, never markup.
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            rows->addWidget(text);
            rows->addSpacing(8);
        }
        rows->addStretch(1);
        QScrollArea* scroll = patientFormsScroll(list, width() - 48, context, this);
        scroll->setObjectName(QStringLiteral("patientFormAnswersList"));
        column->addWidget(scroll, 1);
        QList<QPushButton*> actions;
        if (toForms) {
            QPushButton* forms = makeTextButton(QString::fromUtf8("Ir para Formulários"), this);
            forms->setIcon(themedIcon(u"fact_check_outlined", currentAccent().primary));
            connect(forms, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("forms")); });
            actions.append(forms);
        }
        if (printable) {
            QPushButton* print = makeTextButton(QStringLiteral("Salvar ou imprimir"), this);
            print->setIcon(themedIcon(u"print_outlined", currentAccent().primary));
            connect(print, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("print")); });
            actions.append(print);
        }
        QPushButton* close = makeFilledButton(QStringLiteral("Fechar"), this);
        connect(close, &QPushButton::clicked, this, [this] { closeWith(QString()); });
        actions.append(close);
        column->addWidget(new DialogActions(actions, this));
    }
};

// The published forms, each with its "Enviar"; closes with the chosen form's index.
class PatientFormPickerDialog final : public AppDialog
{
public:
    static inline const QString dialogKey = QStringLiteral("patientFormPicker");

    PatientFormPickerDialog(QWidget* context, const JsonList& forms)
        : AppDialog(dialogParentFor(context))
    {
        setObjectName(QStringLiteral("patientFormPickerDialog"));
        setWindowTitle(QStringLiteral("Enviar formulário"));
        setFixedWidth(int(DialogMetrics::dialogWidth(context, 560)));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 24);
        column->setSpacing(12);
        column->addWidget(new AppDialogTitle(QStringLiteral("Enviar formulário"), this));
        if (forms.isEmpty())
            column->addWidget(patientFormsMuted(
                QStringLiteral("Nenhum formulário recebendo respostas. Cadastre em Configurações → Formulários."),
                this));
        // Many forms scroll inside the dialog, so "Cancelar" stays in view.
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        // Room for the scroll bar beside the buttons.
        rows->setContentsMargins(0, 0, 12, 0);
        rows->setSpacing(12);
        for (qsizetype index = 0; index < forms.size(); ++index) {
            const QJsonObject& form = forms.at(index);
            auto* row = new QWidget(list);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* text = new QVBoxLayout;
            auto* name = new QLabel(form.value(u"name").toString(QStringLiteral("Formulário")), row);
            // The clinic's own words, never markup.
            name->setTextFormat(Qt::PlainText);
            name->setWordWrap(true);
            text->addWidget(name);
            const bool concierge = patientFormAutoSends(form);
            auto* hint = patientFormsMuted(concierge
                    ? QStringLiteral("A Zurodivir envia pelo WhatsApp e cobra o preenchimento")
                    : QStringLiteral("Envio pelo link, WhatsApp ou impressão"),
                row);
            text->addWidget(hint);
            line->addLayout(text, 1);
            QPushButton* send = concierge ? makeFilledButton(QStringLiteral("Enviar"), row)
                                          : makeOutlinedButton(QStringLiteral("Enviar"), row);
            send->setIcon(concierge ? appIcon(AppIconKind::autoAwesome, Qt::white, 18)
                                    : themedIcon(u"send_outlined", currentAccent().primary));
            connect(send, &QPushButton::clicked, this, [this, index] { closeWith(qlonglong(index)); });
            line->addWidget(send);
            rows->addWidget(row);
        }
        rows->addStretch(1);
        if (forms.isEmpty()) {
            delete list;
        } else {
            QScrollArea* scroll = patientFormsScroll(list, width() - 48, context, this);
            scroll->setObjectName(QStringLiteral("patientFormPickerList"));
            column->addWidget(scroll, 1);
        }
        QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
        connect(cancel, &QPushButton::clicked, this, &PatientFormPickerDialog::reject);
        column->addWidget(new DialogActions({ cancel }, this));
    }
};

// One card per send: the form, its dates and its status, and the answers' button when it has answers.
RecordCardContent patientFormSendCard(bool showAnswers)
{
    RecordCardContent content;
    content.circleColor
        = [](const QJsonObject& send, int) { return badgeColors(patientFormSendStatus(send).tone).text; };
    content.icon = [](const QJsonObject&) { return QStringLiteral("description"); };
    content.title = [](const QJsonObject& send) {
        return send.value(u"form_name").toString(QStringLiteral("Formulário de pré-consulta"));
    };
    content.subtitle = [](const QJsonObject& send) { return patientFormSendDates(send); };
    content.pill = [](const QJsonObject& send) {
        const PatientFormSendStatus status = patientFormSendStatus(send);
        return RecordCardPill { status.label, badgeColors(status.tone).text };
    };
    if (showAnswers)
        content.actions = { RecordAction { QStringLiteral("answers"), QStringLiteral("visibility_outlined"),
            QStringLiteral("Ver respostas"), false,
            [](const QJsonObject& send) { return !readList(send, u"answers").isEmpty(); } } };
    return content;
}

// The wide layout's columns: the status, the form (the column that names the rows), the three days and
// the answers button.
QList<DataColumn> patientFormSendColumns(bool showAnswers)
{
    const auto day = [](const char* key, const QString& title, auto read) {
        return DataColumn::text(QLatin1String(key), title)
            .readBy([read](const QJsonObject& send) {
                const QString text = patientFormSendDay(read(send));
                return QVariant(text.isEmpty() ? QStringLiteral("—") : text);
            })
            .withWidth(132); // room for the bold "Preenchido" title
    };
    QList<DataColumn> columns {
        DataColumn::badges(QStringLiteral("Status"),
            [](const QJsonObject& send) {
                const PatientFormSendStatus status = patientFormSendStatus(send);
                return DataBadge { status.label, status.tone };
            })
            .withWidth(160), // room for the longest status, "Respondendo"
        DataColumn::text(QStringLiteral("form_name"), QStringLiteral("Formulário"))
            .readBy([](const QJsonObject& send) {
                return QVariant(send.value(u"form_name").toString(QStringLiteral("Formulário de pré-consulta")));
            })
            .withStrongText(),
        day("sent_at", QStringLiteral("Envio"), [](const QJsonObject& send) { return send.value(u"sent_at"); }),
        day("reminder", QStringLiteral("Cobrança"),
            [](const QJsonObject& send) { return send.value(u"reminder").toObject().value(u"last_at"); }),
        day("completed_at", QStringLiteral("Preenchido"),
            [](const QJsonObject& send) { return send.value(u"completed_at"); }),
    };
    if (showAnswers) {
        DataColumn answers = DataColumn::actionButtons({ RecordAction { QStringLiteral("answers"),
            QStringLiteral("visibility_outlined"), QStringLiteral("Ver respostas"), false,
            [](const QJsonObject& send) { return !readList(send, u"answers").isEmpty(); } } });
        answers.key = QStringLiteral("actions");
        columns.append(answers);
    }
    return columns;
}

} // namespace

QCoro::Task<> showFormularioAnswersDialog(QWidget* context, JsonList answers, std::optional<QString> formularioId,
    QString patientId, QString title, std::function<void()> onGoToFormularios)
{
    const QPointer<QWidget> guard(context);
    auto* dialog
        = new PatientFormAnswersDialog(context, title, answers, formularioId.has_value(), bool(onGoToFormularios));
    QCoro::Task<std::optional<QVariant>> shown = runAppDialog(dialog, QStringLiteral("formulario_answers"));
    const std::optional<QVariant> choice = co_await std::move(shown);
    if (!guard || !choice)
        co_return;
    if (choice->toString() == u"forms") {
        onGoToFormularios();
        co_return;
    }
    if (choice->toString() != u"print" || !formularioId)
        co_return;
    PrintPreviewOptions options;
    options.templateMemoryKey = QStringLiteral("patient_formulario");
    PdfLoader loader = [patientId, id = *formularioId](std::optional<QString> templateId) {
        return readProvider(patientRecordApiProvider).getPatientFormularioPdf(patientId, id, templateId);
    };
    QCoro::Task<> preview
        = DocumentPrintPreviewDialog::show(guard.data(), std::move(loader), title, std::move(options));
    co_await std::move(preview);
}

PatientFormulariosPanel::PatientFormulariosPanel(QString patientId, bool showAnswers, QWidget* parent)
    : QWidget(parent)
    , m_patientId(std::move(patientId))
    , m_showAnswers(showAnswers)
{
    setObjectName(QStringLiteral("patientFormulariosPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_header = new PageHeader(QStringLiteral("Formulários do paciente"), this);
    m_header->setAbove(patientFormsOverline());
    column->addWidget(m_header);
    column->addSpacing(16);
    m_body = new PageBody(this);
    m_body->setScrollable(true);
    m_body->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_body, &PageBody::retryRequested, this, &PatientFormulariosPanel::load);
    column->addWidget(m_body, 1);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    m_nothingSent = patientFormsMuted(QStringLiteral("Nada enviado ainda. Assim que um formulário sair, o envio, a "
                                                     "cobrança e a resposta aparecem aqui."),
        content);
    rows->addWidget(m_nothingSent);
    m_list = new DataCardList(patientFormSendCard(m_showAnswers), content);
    m_list->setObjectName(QStringLiteral("patientFormSendsList"));
    m_list->setFitsContent(true);
    m_list->setActivatable(false);
    m_list->setShowActions(m_showAnswers);
    connect(m_list, &DataCardList::actionTriggered, this, [this](const QJsonObject& send, const QString& key) {
        if (key == u"answers")
            openAnswers(send);
    });
    rows->addWidget(m_list);
    m_table = new DataTable(content);
    m_table->setObjectName(QStringLiteral("patientFormSendsTable"));
    m_table->setColumns(patientFormSendColumns(m_showAnswers));
    connect(m_table, &DataTable::actionTriggered, this, [this](const QJsonObject& send, const QString& key) {
        if (key == u"answers")
            openAnswers(send);
    });
    rows->addWidget(m_table);
    rows->addStretch(1);
    m_body->setContent(content);
    load();
}

void PatientFormulariosPanel::load()
{
    std::optional<QCoro::Task<PatientFormsData>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(loadPatientForms(m_patientId));
    }
    loadInto(this, m_state, std::move(*task), [this](std::exception_ptr) { redraw(); });
    redraw();
}

void PatientFormulariosPanel::redraw()
{
    // A failed reload says so too; the rows it had stay for the next read.
    if (!m_state.hasValue() || m_state.status() == LoadStatus::failed) {
        m_body->setStatus(m_state.status() == LoadStatus::failed ? PageStatus::error : PageStatus::loading);
        return;
    }
    const JsonList& sends = m_state.value()->sends;
    QList<QWidget*> actions;
    if (!sends.isEmpty())
        actions.append(new AppBadge(QString::number(sends.size()), BadgeTone::neutral));
    auto* send = new AppCreateButton(QStringLiteral("Enviar formulário"), AppIconKind::send);
    send->setEnabled(!m_sendingFormId);
    connect(send, &AppCreateButton::clicked, this, &PatientFormulariosPanel::openSendPicker);
    actions.append(send);
    m_header->setActions(actions);
    m_nothingSent->setVisible(sends.isEmpty());
    m_list->setRecords(sends);
    m_table->setRecords(sends);
    applyLayout();
    m_body->setStatus(PageStatus::data);
}

void PatientFormulariosPanel::applyLayout()
{
    const bool any = m_state.hasValue() && !m_state.value()->sends.isEmpty();
    const bool wide = width() >= wideFrom;
    m_list->setVisible(any && !wide);
    m_table->setVisible(any && wide);
    if (!any || !wide)
        return;
    // The body scrolls as a whole, so the table is as tall as its rows.
    QTableView* view = m_table->view();
    int height = view->horizontalHeader()->height() + 2 * view->frameWidth() + 2;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        height += view->rowHeight(row);
    m_table->setFixedHeight(height);
}

void PatientFormulariosPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void PatientFormulariosPanel::openAnswers(const QJsonObject& send)
{
    const QString name = send.value(u"form_name").toString(QStringLiteral("Formulário de pré-consulta"));
    whileAlive(this,
        showFormularioAnswersDialog(
            this, readList(send, u"answers"), jsonIdAsString(send.value(u"id")), m_patientId, name),
        [] {});
}

void PatientFormulariosPanel::openSendPicker()
{
    const JsonList forms = m_state.value() ? m_state.value()->forms : JsonList {};
    whileAlive(this, runAppDialog(new PatientFormPickerDialog(this, forms), PatientFormPickerDialog::dialogKey),
        [this, forms](const std::optional<QVariant>& chosen) {
            if (chosen && chosen->toLongLong() >= 0 && chosen->toLongLong() < forms.size())
                sendForm(forms.at(chosen->toLongLong()));
        });
}

void PatientFormulariosPanel::sendForm(const QJsonObject& form)
{
    if (patientFormAutoSends(form))
        conciergeSend(form);
    else
        sendSpecificForm(form);
}

void PatientFormulariosPanel::conciergeSend(const QJsonObject& form)
{
    const QString formId = jsonIdAsString(form.value(u"id")).value_or(QString());
    if (formId.isEmpty() || m_sendingFormId)
        return;
    m_sendingFormId = formId;
    redraw();
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        const WriteActionGuard keys(m_sends.begin(formId));
        task.emplace(readProvider(patientRecordApiProvider).sendPatientForm(m_patientId, formId));
    }
    whileAlive(
        this, std::move(*task),
        [this, formId](const QJsonObject& reply) {
            const QString message = reply.value(u"message").toString(QStringLiteral("Formulário enviado."));
            if (reply.value(u"status").toString() == u"sent") {
                AppNotice::success(this, message);
                m_sendingFormId.reset();
                load();
                return;
            }
            AppNotice::warning(this, message);
            // The send is the user's now; it stays this send until the dialog closes.
            whileAlive(this, SendFormDialog::show(this, m_patientId, formId), [this](std::optional<bool>) {
                m_sendingFormId.reset();
                load();
            });
        },
        [this, formId](std::exception_ptr error) {
            m_sendingFormId.reset();
            // The form may have reached the patient though the answer was lost: the list shows it, and
            // sending it again uses the first key.
            m_sends.failed(formId, error);
            AppNotice::error(this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível enviar agora.")));
            if (isOutcomeUnknown(error))
                load();
            else
                redraw();
        });
}

void PatientFormulariosPanel::sendSpecificForm(const QJsonObject& form)
{
    const QString formId = jsonIdAsString(form.value(u"id")).value_or(QString());
    if (formId.isEmpty())
        return;
    whileAlive(this, SendFormDialog::show(this, m_patientId, formId), [this](std::optional<bool> copied) {
        if (copied == true)
            load();
    });
}

} // namespace oravela

#include "moc_patient_formularios_panel.cpp"
