/*
 * Shows the notification preferences as switches and a number of days, and sends them as one
 * object when the button is clicked. buildCard() registers each switch in m_switches under its
 * preference key, and setConfig() and save() walk that hash, so they need no change when a switch
 * is added to the constructor. The m_saving flag and the m_blocked message together decide whether
 * the button can be used.
 */
#include "features/financial/widgets/financial_notice_settings.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/financial/models/financial_settings_rules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A caption is the small muted line under a setting's name. Plain text format keeps Qt from
// reading markup in the text.
QLabel* noticeSettingsLabel(const QString& text, bool caption)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (caption)
        label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px").arg(appColors().inkMuted.name()));
    return label;
}

} // namespace

// The child widgets are made without a parent and get this one when their layout or card is added,
// so one that is never added would not be deleted with the page.
FinancialNoticeSettings::FinancialNoticeSettings(QWidget* parent)
    : QWidget(parent)
    , m_days(new QLineEdit)
    , m_save(makeFilledButton(QStringLiteral("Salvar")))
    , m_blocked(new QLabel)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Notificações financeiras"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600"));
    titleRow->addWidget(title, 1);
    m_save->setObjectName(QStringLiteral("noticeSettingsSave"));
    m_save->setIcon(themedIcon(u"save", Qt::white));
    titleRow->addWidget(m_save);
    layout->addLayout(titleRow);
    m_blocked->setWordWrap(true);
    m_blocked->setStyleSheet(QStringLiteral("color: %1").arg(appColors().danger.name()));
    m_blocked->setText(QStringLiteral("Não foi possível carregar as preferências. Atualize a página para editá-las."));
    // A page whose first load failed never gives the preferences: until it does, defaults may not replace them.
    m_save->setEnabled(false);
    layout->addWidget(m_blocked);
    // Each text is "title|caption", cut at the bar by buildCard(), so neither half may hold a '|'
    // of its own. The keys are the names under which the preferences are read and saved.
    layout->addWidget(buildCard(QStringLiteral("Parcelas de pacientes"),
        { { QStringLiteral("parcela_vencida"),
              QStringLiteral("Parcelas vencidas|Notificar quando parcelas de pacientes vencem") },
            { QStringLiteral("parcela_proxima"),
                QStringLiteral("Parcelas próximas do vencimento|Alerta antecipado de parcelas a vencer") } },
        nullptr));
    layout->addWidget(buildCard(QStringLiteral("Despesas"),
        { { QStringLiteral("despesa_vencida"),
              QStringLiteral("Despesas vencidas|Notificar quando despesas não são pagas no prazo") },
            { QStringLiteral("despesa_proxima"),
                QStringLiteral("Despesas próximas do vencimento|Alerta antecipado de despesas a vencer") } },
        nullptr));
    auto* daysRow = new QWidget;
    auto* days = new QGridLayout(daysRow);
    days->setContentsMargins(0, 0, 0, 0);
    days->addWidget(noticeSettingsLabel(QStringLiteral("Dias de antecedência"), false), 0, 0);
    days->addWidget(noticeSettingsLabel(QStringLiteral("Quantos dias antes do vencimento notificar"), true), 1, 0);
    m_days->setObjectName(QStringLiteral("noticeSettingsDays"));
    m_days->setFixedWidth(80);
    // The range is not checked in this class: save() hands the field's text, which may be empty,
    // to financialNoticePreferences().
    installInputFormatter(m_days, AppMasks::digitsOnly());
    // The field spans both rows, so it sits beside the label and its caption together.
    days->addWidget(m_days, 0, 1, 2, 1);
    days->setColumnStretch(0, 1);
    layout->addWidget(buildCard(QStringLiteral("Configurações gerais"),
        { { QStringLiteral("meta_receita"),
            QStringLiteral("Metas de receita|Notificar sobre progresso da meta mensal") } },
        daysRow));
    layout->addStretch(1);
    connect(m_save, &QPushButton::clicked, this, &FinancialNoticeSettings::save);
}

// Lays the card out on a two-column grid: the heading in row 0, then two rows for each switch,
// with the title above the caption on the left and the switch across both on the right. With two
// switches they take rows 1-2 and 3-4; with one, `extra` lands in row 3. `extra` may be null.
QWidget* FinancialNoticeSettings::buildCard(
    const QString& title, const QList<std::pair<QString, QString>>& switches, QWidget* extra)
{
    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-weight: 600"));
    grid->addWidget(heading, 0, 0, 1, 2);
    int row = 1;
    for (const auto& [key, texts] : switches) {
        // value() gives an empty string for a missing part, so a text without a bar shows an empty
        // caption instead of failing.
        const QStringList parts = texts.split(u'|');
        grid->addWidget(noticeSettingsLabel(parts.value(0), false), row, 0);
        grid->addWidget(noticeSettingsLabel(parts.value(1), true), row + 1, 0);
        auto* toggle = new AppSwitch;
        toggle->setObjectName(QStringLiteral("noticeSwitch_") + key);
        toggle->setAccessibleName(parts.value(0));
        grid->addWidget(toggle, row, 1, 2, 1);
        // The hash is shared by the three cards, so a key must be unique among them: a repeated
        // one would replace the earlier switch, which would then be neither filled nor saved.
        m_switches.insert(key, toggle);
        row += 2;
    }
    if (extra)
        grid->addWidget(extra, row, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    auto* card = new AppSurfaceCard;
    card->setContent(body);
    return card;
}

// Overwrites the switches and the days with what the configuration says, so edits not yet saved
// are lost when a new load arrives.
void FinancialNoticeSettings::setConfig(const QJsonObject& pricingConfig, bool loaded)
{
    // A key missing from the flags reads as false, which turns its switch off.
    const QHash<QString, bool> flags = financialNoticeFlags(pricingConfig);
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(flags.value(it.key()));
    m_days->setText(financialNoticeDaysText(pricingConfig));
    // Saving over preferences that were never read would replace the clinic's choices with the defaults.
    m_blocked->setVisible(!loaded);
    // A load that arrives while a save is running must not enable the button again; the end of
    // that save does it.
    m_save->setEnabled(loaded && !m_saving);
}

void FinancialNoticeSettings::save()
{
    // A second call while a request is running is dropped, so two saves cannot overlap.
    if (m_saving || m_blocked->isVisible())
        return;
    QHash<QString, bool> flags;
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        flags.insert(it.key(), it.value()->isChecked());
    // Taken before the request starts: edits made while it runs change neither what is sent nor
    // what saved() reports.
    const QJsonObject prefs = financialNoticePreferences(flags, m_days->text());
    m_saving = true;
    m_save->setEnabled(false);
    // Shared by success and failure, so a failed save gives the button back for another try with
    // the choices still on screen.
    const auto finish = [this] {
        m_saving = false;
        m_save->setEnabled(!m_blocked->isVisible());
    };
    // The callbacks use `this`, so the request is bound to the widget. Just the
    // "notification_preferences" key goes into the update.
    whileAlive(
        this,
        readProvider(procedureCatalogApiProvider)
            .updatePricingConfig(QJsonObject { { "notification_preferences", prefs } }),
        [this, prefs, finish](const QJsonObject&) {
            // finish() comes before the signal, so a slot that answers saved() by calling
            // setConfig() finds m_saving already false.
            finish();
            emit saved(prefs);
            AppNotice::info(this, QStringLiteral("Preferências de notificação salvas."));
        },
        [this, finish](std::exception_ptr error) {
            finish();
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar"), error));
        });
}

} // namespace oravela

#include "moc_financial_notice_settings.cpp"
