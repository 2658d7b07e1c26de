#include "features/whatsapp/widgets/whatsapp_new_conversation_dialog.h"

#include "core/api/inbox/inbox_api.h"
#include "core/api/patient/patient_api.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/debouncer.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr std::chrono::milliseconds whatsAppPatientSearchPause { 350 };

QString whatsAppPatientName(const QJsonObject& patient)
{
    const QString name = patient.value(u"full_name").toString().trimmed();
    return name.isEmpty() ? QStringLiteral("Paciente") : name;
}

QLabel* whatsAppInitialCircle(const QString& name, const QColor& fill, const QColor& ink, QWidget* parent)
{
    auto* circle = new QLabel(whatsAppPatientInitial(name), parent);
    circle->setTextFormat(Qt::PlainText);
    circle->setFixedSize(32, 32);
    circle->setAlignment(Qt::AlignCenter);
    circle->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 16px; font-weight: 600;")
                              .arg(fill.name(QColor::HexArgb), ink.name()));
    return circle;
}

// A result row's mark: the name's first letter on a small tinted circle.
QIcon whatsAppInitialIcon(const QString& name)
{
    constexpr int side = 28;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap circle(QSize(side, side) * ratio);
    circle.setDevicePixelRatio(ratio);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = whatsAppAccent;
    fill.setAlphaF(0.15);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0, 0, side, side));
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(whatsAppAccent);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, whatsAppPatientInitial(name));
    return QIcon(circle);
}

// The creation, its answer kept for the dialog to close with.
QCoro::Task<> whatsAppCreateConversation(QJsonObject request, std::shared_ptr<QJsonObject> created)
{
    QCoro::Task<QJsonObject> creating = readProvider(inboxApiProvider).createAtendimentoConversation(request);
    auto awaitedCreated = co_await std::move(creating);
    *created = std::move(awaitedCreated);
}

} // namespace

QString whatsAppPatientInitial(const QString& name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

WhatsAppNewConversationDialog::WhatsAppNewConversationDialog(QWidget* context, std::optional<QString> instanceId)
    : AppFormDialog(context, QStringLiteral("Nova conversa WhatsApp"), Sizing { .requestedWidth = 420 })
    , m_instanceId(std::move(instanceId))
    , m_debounce(std::make_unique<Debouncer>(whatsAppPatientSearchPause))
{
    setObjectName(QStringLiteral("whatsAppNewConversationDialog"));
    dialogTitle()->setNamedIcon(QStringLiteral("chat"), whatsAppAccent);
    m_modes = new AppSegmentedBar({}, this);
    m_modes->setObjectName(QStringLiteral("whatsAppRecipientMode"));
    fields()->addFullWidthField(m_modes);
    m_recipient = new QStackedWidget(this);
    m_recipient->addWidget(buildPatientFields());
    m_recipient->addWidget(buildPhoneField());
    fields()->addFullWidthField(m_recipient);
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("whatsAppSubject"));
    m_subject->setPlaceholderText(QStringLiteral("Ex: Dúvida sobre consulta"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Assunto (opcional)"), m_subject));
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("whatsAppNewConversationError"));
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setProperty("textRole", QStringLiteral("danger"));
    fields()->addFullWidthField(m_errorLabel);

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_submit = makeFilledButton(QStringLiteral("Iniciar conversa"));
    m_submit->setObjectName(QStringLiteral("whatsAppStartConversation"));
    m_submit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(whatsAppAccent.name()));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &WhatsAppNewConversationDialog::submit);
    setActions({ m_cancel, m_submit });
    m_save = new SaveAction(this, m_submit, QStringLiteral("Erro ao criar conversa"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording(
        [](std::exception_ptr error) { return messageFromError(error, QStringLiteral("Erro ao criar conversa.")); });
    // The title's close is locked too: the conversation being created must reach the page.
    m_save->lockWhileSaving({ m_cancel, m_modes, m_recipient, m_subject, dialogTitle()->closeButton() });
    connect(m_save, &SaveAction::failed, this, [this](const QString& notice) {
        m_error = notice;
        redraw();
    });
    connect(m_save, &SaveAction::savingChanged, this, &WhatsAppNewConversationDialog::redraw);
    redraw();
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(Qt::OtherFocusReason); });
}

WhatsAppNewConversationDialog::~WhatsAppNewConversationDialog() = default;

QWidget* WhatsAppNewConversationDialog::buildPatientFields()
{
    auto* page = new QWidget(m_recipient);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* searchBox = new QWidget(page);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("whatsAppPatientSearch"));
    m_search->setPlaceholderText(QStringLiteral("Nome, e-mail ou telefone"));
    m_search->addAction(QIcon(iconPixmap(u"search", appColors().inkMuted, 18)), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textEdited, this, &WhatsAppNewConversationDialog::searchChanged);
    searchRow->addWidget(m_search, 1);
    m_searchSpinner = new BusySpinner(16, appColors().inkMuted, searchBox);
    searchRow->addWidget(m_searchSpinner);
    m_searchFrame = new AppFieldFrame(QStringLiteral("Buscar paciente"), searchBox, page);
    column->addWidget(m_searchFrame);
    m_resultList = new QListWidget(page);
    m_resultList->setObjectName(QStringLiteral("whatsAppPatientResults"));
    m_resultList->setMaximumHeight(200);
    m_resultList->setIconSize(QSize(28, 28));
    // A click or Enter on a row: where a click also activates, the second signal finds the patient chosen.
    const auto choose = [this](const QModelIndex& index) {
        const int row = index.row();
        if (!m_patient && row >= 0 && row < m_results.size())
            selectPatient(m_results.at(row));
    };
    connect(m_resultList, &QAbstractItemView::clicked, this, choose);
    connect(m_resultList, &QAbstractItemView::activated, this, choose);
    column->addWidget(m_resultList);
    m_noResults = new QLabel(QStringLiteral("Nenhum paciente encontrado."), page);
    m_noResults->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_noResults);
    m_chosen = new QWidget(page);
    m_chosen->setObjectName(QStringLiteral("whatsAppChosenPatient"));
    auto* card = new QHBoxLayout(m_chosen);
    card->setContentsMargins(8, 8, 8, 8);
    m_chosenInitial = whatsAppInitialCircle(QString(), whatsAppAccent, Qt::white, m_chosen);
    card->addWidget(m_chosenInitial);
    auto* names = new QVBoxLayout;
    m_chosenName = new QLabel(m_chosen);
    m_chosenName->setTextFormat(Qt::PlainText);
    m_chosenPhone = new QLabel(m_chosen);
    m_chosenPhone->setTextFormat(Qt::PlainText);
    m_chosenPhone->setProperty("textRole", QStringLiteral("caption"));
    names->addWidget(m_chosenName);
    names->addWidget(m_chosenPhone);
    card->addLayout(names, 1);
    auto* change = new AppIconButton(AppIconKind::close, QStringLiteral("Trocar paciente"), m_chosen, 18, 32);
    connect(change, &AppIconButton::clicked, this, [this] {
        m_patient.reset();
        redraw();
        m_search->setFocus(Qt::OtherFocusReason);
    });
    card->addWidget(change);
    column->addWidget(m_chosen);
    return page;
}

QWidget* WhatsAppNewConversationDialog::buildPhoneField()
{
    m_phone = new QLineEdit(m_recipient);
    m_phone->setObjectName(QStringLiteral("whatsAppPhone"));
    m_phone->setPlaceholderText(QStringLiteral("(11) 99999-9999"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->addAction(QIcon(iconPixmap(u"call", appColors().inkMuted, 18)), QLineEdit::LeadingPosition);
    installInputFormatter(m_phone, AppMasks::phone());
    connect(m_phone, &QLineEdit::textChanged, this, &WhatsAppNewConversationDialog::redraw);
    auto* frame = new AppFieldFrame(QStringLiteral("Telefone"), m_phone, m_recipient);
    return frame;
}

void WhatsAppNewConversationDialog::setMode(Mode mode)
{
    m_mode = mode;
    redraw();
    QLineEdit* focus = mode == Mode::patient ? m_search : m_phone;
    if (focus->isVisible() || !isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

void WhatsAppNewConversationDialog::searchChanged(const QString& text)
{
    m_debounce->cancel();
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        m_searchLoad.reset();
        m_results.clear();
        m_searching = false;
        redraw();
        return;
    }
    m_searching = true;
    redraw();
    m_debounce->call([this, query] { runSearch(query); });
}

void WhatsAppNewConversationDialog::runSearch(QString query)
{
    // Only the newest search may fill the list, whatever order the answers come in.
    loadInto(this, m_searchLoad, readProvider(patientApiProvider).getPatients(query), [this](std::exception_ptr) {
        m_results = m_searchLoad.status() == LoadStatus::ready ? m_searchLoad.value().value_or(JsonList()) : JsonList();
        m_searching = false;
        redraw();
    });
}

void WhatsAppNewConversationDialog::selectPatient(const QJsonObject& patient)
{
    m_patient = patient;
    m_searchLoad.reset();
    m_debounce->cancel();
    m_results.clear();
    m_searching = false;
    m_search->clear();
    redraw();
}

bool WhatsAppNewConversationDialog::canSubmit() const
{
    if (m_save->isSaving())
        return false;
    if (m_mode == Mode::patient)
        return m_patient.has_value();
    return AppMasks::strip(m_phone->text()).size() >= 10;
}

QString WhatsAppNewConversationDialog::errorText() const { return m_error.value_or(QString()); }

QJsonObject WhatsAppNewConversationDialog::body() const
{
    QJsonObject body { { "channel", QStringLiteral("whatsapp") } };
    const QString subject = m_subject->text().trimmed();
    if (!subject.isEmpty())
        body.insert(QStringLiteral("subject"), subject);
    if (m_instanceId)
        body.insert(QStringLiteral("whatsapp_instance_id"), *m_instanceId);
    if (m_mode == Mode::patient)
        body.insert(QStringLiteral("patient_id"), m_patient->value(u"id"));
    else
        body.insert(QStringLiteral("phone"), AppMasks::strip(m_phone->text()));
    return body;
}

void WhatsAppNewConversationDialog::submit()
{
    const std::optional<QString> error
        = whatsAppConversationRecipientError(m_patient.has_value(), m_mode == Mode::patient, m_phone->text());
    if (error) {
        m_error = error;
        AppNotice::info(this, *error);
        redraw();
        return;
    }
    m_error.reset();
    redraw();
    auto created = std::make_shared<QJsonObject>();
    const QJsonObject request = body();
    m_save->runInPlace([created, request] { return whatsAppCreateConversation(request, created); },
        [this, created] { closeWith(QVariant(*created)); });
}

void WhatsAppNewConversationDialog::redraw()
{
    const bool patientMode = m_mode == Mode::patient;
    m_modes->setItems(
        { { QStringLiteral("Paciente"), patientMode, [this] { setMode(Mode::patient); }, AppIconKind::person },
            { QStringLiteral("Número"), !patientMode, [this] { setMode(Mode::phone); }, AppIconKind::call } });
    m_recipient->setCurrentIndex(patientMode ? 0 : 1);
    m_searchFrame->setVisible(!m_patient);
    m_searchSpinner->setVisible(m_searching);
    m_resultList->clear();
    for (const QJsonObject& patient : m_results) {
        const QString phone = patient.value(u"phone").toString().trimmed();
        const QString name = whatsAppPatientName(patient);
        auto* item = new QListWidgetItem(whatsAppInitialIcon(name),
            phone.isEmpty() ? name : name + u'\n' + AppMasks::formatPhone(phone), m_resultList);
        item->setData(Qt::UserRole, name);
    }
    m_resultList->setVisible(!m_patient && !m_results.isEmpty());
    // As tall as its rows, up to 200 px.
    const int rowHeight = m_resultList->sizeHintForRow(0) > 0 ? m_resultList->sizeHintForRow(0) : 28;
    m_resultList->setFixedHeight(std::min(200, int(m_results.size()) * rowHeight + 6));
    m_noResults->setVisible(!m_patient && m_results.isEmpty() && !m_search->text().trimmed().isEmpty() && !m_searching);
    m_chosen->setVisible(m_patient.has_value());
    if (m_patient) {
        m_chosenInitial->setText(whatsAppPatientInitial(whatsAppPatientName(*m_patient)));
        m_chosenName->setText(whatsAppPatientName(*m_patient));
        const QString phone = m_patient->value(u"phone").toString().trimmed();
        m_chosenPhone->setText(AppMasks::formatPhone(phone));
        m_chosenPhone->setVisible(!phone.isEmpty());
    }
    m_errorLabel->setText(errorText());
    m_errorLabel->setVisible(m_error.has_value());
    m_submit->setEnabled(canSubmit());
}

QCoro::Task<std::optional<QJsonObject>> WhatsAppNewConversationDialog::show(
    QWidget* context, std::optional<QString> instanceId)
{
    auto* dialog = new WhatsAppNewConversationDialog(context, std::move(instanceId));
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer || !answer->canConvert<QJsonObject>())
        co_return std::nullopt;
    const QJsonObject created = answer->toJsonObject();
    if (created.isEmpty())
        co_return std::nullopt;
    co_return created;
}

} // namespace oravela

#include "moc_whatsapp_new_conversation_dialog.cpp"
