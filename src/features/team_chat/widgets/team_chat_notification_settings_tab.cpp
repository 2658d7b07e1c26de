#include "features/team_chat/widgets/team_chat_notification_settings_tab.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_notification_choice.h"
#include "features/team_chat/team_chat_notification_sound.h"

#include <QButtonGroup>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

namespace {

struct ModeOption
{
    TeamChatNotificationMode mode;
    QString label;
    QString description;
};

const QList<ModeOption>& modeOptions()
{
    static const QList<ModeOption> options {
        { TeamChatNotificationMode::icon, QStringLiteral("Piscar o ícone"),
            QStringLiteral("A conversa fica fechada.") },
        { TeamChatNotificationMode::expanded, QStringLiteral("Expandir a conversa"),
            QStringLiteral("Abre no rodapé e pisca em laranja.") },
        { TeamChatNotificationMode::popup, QStringLiteral("Abrir no centro da tela"),
            QStringLiteral("Mostra a conversa em um pop-up.") },
    };
    return options;
}

QLabel* settingsText(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", role);
    return label;
}

const QString testFailedText
    = QStringLiteral("O som não pôde tocar. Confira o volume e a permissão de som e tente novamente.");

} // namespace

TeamChatNotificationSettingsTab::TeamChatNotificationSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("teamChatNotificationSettings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    column->addWidget(settingsText(QStringLiteral("Aviso no canto da tela"), QStringLiteral("titleSmall"), body));
    column->addWidget(settingsText(
        QStringLiteral("Aparece mesmo com você em outra aba ou no e-mail, igual aos programas de mensagem."),
        QStringLiteral("caption"), body));
    column->addWidget(settingsText(QStringLiteral("Já está ligado neste computador, não precisa fazer mais nada."),
        QStringLiteral("muted"), body));
    column->addWidget(new DividerLine(body));
    column->addWidget(settingsText(QStringLiteral("Quando chegar uma mensagem"), QStringLiteral("titleSmall"), body));
    column->addWidget(settingsText(
        QStringLiteral("Sua preferência para esta clínica, neste dispositivo."), QStringLiteral("caption"), body));

    m_progress = new QProgressBar(body);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    column->addWidget(m_progress);
    m_failure = new QWidget(body);
    auto* failureRow = new QHBoxLayout(m_failure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    m_error = settingsText(QString(), QStringLiteral("danger"), m_failure);
    failureRow->addWidget(m_error, 1);
    m_retry = makeTextButton(QStringLiteral("Tentar novamente"), m_failure);
    connect(m_retry, &QPushButton::clicked, this, [this] { preferences().load(); });
    failureRow->addWidget(m_retry);
    column->addWidget(m_failure);

    m_modes = new QButtonGroup(this);
    for (qsizetype i = 0; i < modeOptions().size(); ++i) {
        const ModeOption& option = modeOptions().at(i);
        auto* radio = new QRadioButton(option.label, body);
        m_modes->addButton(radio, int(i));
        column->addWidget(radio);
        QLabel* description = settingsText(option.description, QStringLiteral("caption"), body);
        description->setContentsMargins(26, 0, 0, 4);
        column->addWidget(description);
    }
    connect(m_modes, &QButtonGroup::idClicked, this, &TeamChatNotificationSettingsTab::chooseMode);
    column->addWidget(new DividerLine(body));

    m_sound = new AppSwitch(body);
    m_sound->setCheckable(true);
    m_sound->setAccessibleName(QStringLiteral("Som ao receber mensagem"));
    column->addWidget(makeSwitchWithTexts(m_sound, QStringLiteral("Som ao receber mensagem"),
        QStringLiteral("Pode acompanhar qualquer um dos avisos."), body));
    connect(m_sound, &AppSwitch::clicked, this, &TeamChatNotificationSettingsTab::soundToggled);
    m_test = makeTextButton(QStringLiteral("Testar som"), body);
    m_test->setIcon(iconPixmap(u"volume_up", currentAccent().primary, 18));
    connect(m_test, &QPushButton::clicked, this, [this] { testSound(false); });
    column->addWidget(m_test, 0, Qt::AlignLeft);
    m_status = settingsText(QString(), QStringLiteral("caption"), body);
    m_status->setObjectName(QStringLiteral("teamChatSoundStatus"));
    column->addWidget(m_status);
    column->addWidget(settingsText(
        QStringLiteral("Os avisos aparecem enquanto o sistema estiver aberto. O som usa o volume do dispositivo."),
        QStringLiteral("caption"), body));
    column->addStretch();

    connect(&readProvider(teamChatNotificationPreferencesProvider), &Notifier::changed, this,
        &TeamChatNotificationSettingsTab::followChoice);
    connect(&readProvider(teamChatConversationsProvider), &Notifier::changed, this,
        &TeamChatNotificationSettingsTab::redraw);
    followChoice();
}

TeamChatNotificationPreferences& TeamChatNotificationSettingsTab::preferences() const
{
    return readProvider(teamChatNotificationPreferencesProvider).current();
}

QRadioButton* TeamChatNotificationSettingsTab::modeButton(int index) const
{
    return qobject_cast<QRadioButton*>(m_modes->button(index));
}

void TeamChatNotificationSettingsTab::followChoice()
{
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = &preferences();
    connect(m_watched, &Notifier::changed, this, &TeamChatNotificationSettingsTab::redraw);
    redraw();
}

void TeamChatNotificationSettingsTab::redraw()
{
    const TeamChatNotificationPreferences& choice = preferences();
    const bool busy = choice.loading() || choice.saving() || m_testing;
    const bool locked = busy || choice.loadFailed();
    m_progress->setVisible(choice.loading());
    m_failure->setVisible(choice.error().has_value());
    m_error->setText(choice.error().value_or(QString()));
    m_retry->setVisible(choice.loadFailed());
    m_retry->setEnabled(!busy);
    for (qsizetype i = 0; i < modeOptions().size(); ++i) {
        QAbstractButton* radio = m_modes->button(int(i));
        radio->setChecked(modeOptions().at(i).mode == choice.settings().mode);
        radio->setEnabled(!locked);
    }
    m_sound->setChecked(choice.settings().soundEnabled);
    m_sound->setEnabled(!locked);
    m_test->setEnabled(!busy);
    m_test->setText(m_testing ? QStringLiteral("Reproduzindo…") : QStringLiteral("Testar som"));
    const std::optional<QString>& soundError = readProvider(teamChatConversationsProvider).soundError();
    QString status;
    bool failed = true;
    if (m_testError) {
        status = *m_testError;
    } else if (soundError && !m_tested) {
        status = *soundError;
    } else if (m_tested) {
        status = QStringLiteral("Toque de teste reproduzido.");
        failed = false;
    }
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
    m_status->setProperty("textRole", failed ? QStringLiteral("danger") : QStringLiteral("caption"));
    m_status->style()->unpolish(m_status);
    m_status->style()->polish(m_status);
}

void TeamChatNotificationSettingsTab::chooseMode(int index)
{
    if (index >= 0 && index < modeOptions().size())
        preferences().save(modeOptions().at(index).mode, std::nullopt);
    redraw();
}

void TeamChatNotificationSettingsTab::soundToggled(bool on)
{
    if (on) {
        // The switch shows the stored choice until the test has played.
        redraw();
        testSound(true);
        return;
    }
    preferences().save(std::nullopt, false);
    redraw();
}

void TeamChatNotificationSettingsTab::testSound(bool thenTurnOn)
{
    if (m_testing)
        return;
    m_testing = true;
    m_testError.reset();
    m_tested = false;
    redraw();
    QCoro::Task<void> playing = readProvider(teamChatNotificationSoundProvider).play();
    whileAlive(
        this, std::move(playing),
        [this, thenTurnOn] {
            m_testing = false;
            m_tested = true;
            redraw();
            if (thenTurnOn)
                preferences().save(std::nullopt, true);
            redraw();
        },
        [this](std::exception_ptr) {
            m_testing = false;
            m_testError = testFailedText;
            redraw();
        });
}

} // namespace oravela

#include "moc_team_chat_notification_settings_tab.cpp"
