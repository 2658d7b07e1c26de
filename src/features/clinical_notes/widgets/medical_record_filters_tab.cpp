#include "features/clinical_notes/widgets/medical_record_filters_tab.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/state/provider_scope.h"
#include "core/time/period_selection.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/select/app_select_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* textLine(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

} // namespace

MedicalRecordFiltersTab::MedicalRecordFiltersTab(QWidget* parent)
    : RecordSettingsTab(parent)
    , m_onlyMine(new AppSwitch(this))
    , m_period(new AppSelectField(QStringLiteral("Período"), this))
    , m_onlyMyProcedures(new AppSwitch(this))
{
    setObjectName(QStringLiteral("medicalRecordFiltersTab"));
    form()->addWidget(textLine(QStringLiteral("Filtros padrão"), QStringLiteral("subtitle"), this));
    form()->addWidget(textLine(QStringLiteral("O que você quer ver ao abrir o Histórico de qualquer paciente. Mudar o "
                                              "filtro na tela vale só naquele momento: ao recarregar, volta para o que "
                                              "estiver aqui."),
        QStringLiteral("muted"), this));
    form()->addWidget(textLine(QStringLiteral("Abrir na sub-aba"), {}, this));
    form()->addLayout(chipRow(record_filter_defaults::subTabs(), m_subTabs, QStringLiteral("historySubTab_")));
    form()->addWidget(textLine(QStringLiteral("Categorias"), {}, this));
    form()->addWidget(textLine(
        QStringLiteral("Sem nenhuma marcada, o Histórico abre mostrando todas."), QStringLiteral("muted"), this));
    form()->addLayout(chipRow(record_filter_defaults::categories(), m_categories, QStringLiteral("historyCategory_")));
    m_onlyMine->setObjectName(QStringLiteral("historyOnlyMine"));
    form()->addWidget(switchRow(m_onlyMine, QStringLiteral("Mostrar só os meus registros"),
        QStringLiteral("Abre o Histórico já filtrado no que você mesmo lançou."), this));
    for (auto it = m_subTabs.cbegin(); it != m_subTabs.cend(); ++it) {
        connect(it.value(), &QAbstractButton::clicked, this, [this, key = it.key()] {
            m_defaults.subTab = record_filter_defaults::toggledSubTab(m_defaults.subTab, key);
            showDefaults();
        });
    }
    for (auto it = m_categories.cbegin(); it != m_categories.cend(); ++it) {
        connect(it.value(), &QAbstractButton::clicked, this, [this, key = it.key()] {
            m_defaults.recordTypes = record_filter_defaults::toggledCategory(m_defaults.recordTypes, key);
            showDefaults();
        });
    }
    connect(m_onlyMine, &AppSwitch::toggled, this, [this](bool on) { m_defaults.onlyMine = on; });
    addProcedureDefaults();
    load();
}

void MedicalRecordFiltersTab::addProcedureDefaults()
{
    form()->addSpacing(8);
    form()->addWidget(textLine(QStringLiteral("Procedimentos"), QStringLiteral("subtitle"), this));
    form()->addWidget(textLine(QStringLiteral("O que você quer ver ao abrir a aba Procedimentos de qualquer paciente."),
        QStringLiteral("muted"), this));
    QList<AppSelectOption> options;
    // "custom" needs dates this tab does not ask for; a stored one is kept all the same.
    for (const PeriodPreset& preset : periodPresets()) {
        if (preset.key != u"custom")
            options.append({ preset.key, preset.label });
    }
    m_period->setObjectName(QStringLiteral("procedurePeriod"));
    m_period->setOptions(options);
    form()->addWidget(m_period);
    connect(m_period, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString key = value.toString();
        m_procedures.period = key.isEmpty() || key == u"all" ? std::nullopt : std::optional<QString>(key);
    });
    m_onlyMyProcedures->setObjectName(QStringLiteral("proceduresOnlyMine"));
    form()->addWidget(switchRow(m_onlyMyProcedures, QStringLiteral("Mostrar só os meus procedimentos"),
        QStringLiteral("Abre a aba já filtrada no que você mesmo executou."), this));
    connect(m_onlyMyProcedures, &AppSwitch::toggled, this, [this](bool on) { m_procedures.onlyMine = on; });
}

QHBoxLayout* MedicalRecordFiltersTab::chipRow(const QList<std::pair<QString, QString>>& options,
    QHash<QString, QAbstractButton*>& chips, const QString& namePrefix)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    for (const auto& [key, label] : options) {
        auto* chip = new QCheckBox(label, this);
        chip->setObjectName(namePrefix + key);
        chips.insert(key, chip);
        row->addWidget(chip);
    }
    row->addStretch(1);
    return row;
}

// The boxes follow the edited defaults, so a box's check never drifts from what a save sends.
void MedicalRecordFiltersTab::showDefaults()
{
    for (auto it = m_subTabs.cbegin(); it != m_subTabs.cend(); ++it)
        it.value()->setChecked(m_defaults.subTab == it.key());
    for (auto it = m_categories.cbegin(); it != m_categories.cend(); ++it)
        it.value()->setChecked(m_defaults.recordTypes.contains(it.key()));
    m_onlyMine->setChecked(m_defaults.onlyMine);
    // A stored period this list does not offer stays in the state and selects nothing.
    m_period->setValue(m_procedures.period.value_or(QStringLiteral("all")));
    m_onlyMyProcedures->setChecked(m_procedures.onlyMine);
}

QCoro::Task<> MedicalRecordFiltersTab::fetch()
{
    QPointer<MedicalRecordFiltersTab> self(this);
    const QJsonObject filters = co_await readProvider(medicalRecordApiProvider).getRecordFilterPreferences();
    if (!self)
        co_return;
    m_defaults = record_filter_defaults::historyFrom(filters);
    m_procedures = record_filter_defaults::proceduresFrom(filters);
    showDefaults();
}

// Both entries are taken before the first request: the tab may be gone when it answers.
QCoro::Task<> MedicalRecordFiltersTab::send()
{
    RecordFilterPreference history;
    history.subTab = m_defaults.subTab;
    history.recordTypes = m_defaults.recordTypes;
    const bool onlyMyRecords = m_defaults.onlyMine;
    RecordFilterPreference procedures;
    procedures.category = m_procedures.category;
    procedures.subcategory = m_procedures.subcategory;
    procedures.procedure = m_procedures.procedure;
    procedures.period = m_procedures.period;
    const bool onlyMyProcedures = m_procedures.onlyMine;
    co_await readProvider(medicalRecordApiProvider)
        .saveRecordFilterPreference(QStringLiteral("historico"), onlyMyRecords, history);
    co_await readProvider(medicalRecordApiProvider)
        .saveRecordFilterPreference(QStringLiteral("procedimentos"), onlyMyProcedures, procedures);
}

QString MedicalRecordFiltersTab::savedNotice() const
{
    return QStringLiteral("Filtro salvo. Vale da próxima vez que você abrir um prontuário.");
}

} // namespace oravela

#include "moc_medical_record_filters_tab.cpp"
