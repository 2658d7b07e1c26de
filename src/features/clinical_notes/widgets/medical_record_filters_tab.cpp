/*
 * Edits the filters a patient's record opens with, and gives access to tags, note templates and
 * text alignment, in five sections shown one at a time. fetch() reads the stored filters into
 * m_defaults and m_procedures, showDefaults() paints the controls from them, and the controls
 * write the user's changes back there. send() takes its values from those two members and not from
 * the widgets. The procedure catalogue arrives separately and only decides which choices the
 * selects can offer. Tags, templates and alignment do not pass through send().
 */
#include "features/clinical_notes/widgets/medical_record_filters_tab.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/time/period_selection.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/unkept_preference_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_notes/services/text_alignment_preference.h"
#include "features/clinical_notes/widgets/record_templates_tab.h"
#include "features/print_templates/record_tags_manager.h"
#include "features/procedures/procedures_settings_tabs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

QLabel* textLine(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text, so a "<" or "&" in a label shows as written instead of being taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// The keys tie together a chip, its widget in m_sections and the branches of showSection(); the
// first two are also the screen names that send() passes on. A key added here without a branch of
// its own would end in buildTagsSection() and show the document tags.
const QList<std::pair<QString, QString>>& filterSections()
{
    static const QList<std::pair<QString, QString>> sections { { QStringLiteral("historico"),
                                                                   QStringLiteral("Histórico") },
        { QStringLiteral("procedimentos"), QStringLiteral("Procedimentos") },
        { QStringLiteral("anotacoes"), QStringLiteral("Anotações") },
        { QStringLiteral("documentos"), QStringLiteral("Documentos") },
        { QStringLiteral("editor"), QStringLiteral("Editor de texto") } };
    return sections;
}

// Names offered once each, blanks left out, in the catalogue's order.
QStringList distinctNames(const QStringList& names)
{
    // For example, "Cirurgia", " " and "Cirurgia" leave a single "Cirurgia". Trimming serves the
    // blank test only: names are compared and kept with their own spaces and case.
    QStringList kept;
    for (const QString& name : names) {
        if (!name.trimmed().isEmpty() && !kept.contains(name))
            kept.append(name);
    }
    return kept;
}

// Puts an option with an invalid value before the names, so "no filter" can be chosen like any
// other entry: two names give three options. chosenText() turns that value back into nullopt.
QList<AppSelectOption> allThen(const QString& all, const QStringList& names)
{
    QList<AppSelectOption> options { { QVariant(), all } };
    for (const QString& name : names)
        options.append({ name, name });
    return options;
}

// The way back from allThen(): the invalid value of the "all" option, or an empty text, becomes
// nullopt, and a name comes back as itself.
std::optional<QString> chosenText(const QVariant& value)
{
    return value.isValid() && !value.toString().isEmpty() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

MedicalRecordFiltersTab::MedicalRecordFiltersTab(QWidget* parent)
    : RecordSettingsTab(parent)
{
    setObjectName(QStringLiteral("medicalRecordFiltersTab"));
    // The chips wrap rather than widen the dialog.
    auto* chipArea = new QWidget(this);
    auto* chips = new FlowLayout(chipArea, 8, 8);
    for (const auto& [key, label] : filterSections()) {
        auto* chip = new AppTabChip(label, key == m_section, std::nullopt, chipArea);
        chip->setObjectName(QStringLiteral("recordFiltersSection_") + key);
        // The init capture gives each handler its own copy of the key; before C++20 a structured
        // binding cannot be captured by its name alone.
        connect(chip, &AppTabChip::clicked, this, [this, key = key] { showSection(key); });
        chips->addWidget(chip);
        m_sectionChips.insert(key, chip);
    }
    form()->addWidget(chipArea);
    // These two are built before load(), because showDefaults() and showProcedureSelects() use
    // their controls without a null check. The other sections can wait until they are first shown.
    m_sections.insert(QStringLiteral("historico"), buildHistorySection());
    m_sections.insert(QStringLiteral("procedimentos"), buildProceduresSection());
    // The preference may notify before the editor section has been built; showAlignment() then
    // returns at once.
    connect(&readProvider(textAlignmentPreferenceProvider), &Notifier::changed, this,
        &MedicalRecordFiltersTab::showAlignment);
    showSection(m_section);
    load();
}

void MedicalRecordFiltersTab::showSection(const QString& key)
{
    // Tags and the editor are built when first shown: each tag list reads the service.
    if (!m_sections.contains(key)) {
        QWidget* built = key == u"editor" ? buildEditorSection() : buildTagsSection(key);
        // The builders of the tags and editor sections leave this step to the caller, while
        // buildHistorySection() and buildProceduresSection() add their own widget to the form.
        form()->addWidget(built);
        m_sections.insert(key, built);
    }
    // send() picks what to save by this key, so it has to change together with the visible
    // section.
    m_section = key;
    for (auto it = m_sectionChips.cbegin(); it != m_sectionChips.cend(); ++it)
        it.value()->setSelected(it.key() == key);
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it)
        it.value()->setVisible(it.key() == key);
    // The tags and editor sections get an empty label, in step with send(), which returns for them
    // without a request.
    setSaveLabel(key == u"historico"  ? QStringLiteral("Salvar meu filtro")
            : key == u"procedimentos" ? QStringLiteral("Salvar meu padrão")
                                      : QString());
    // The two sections' buttons differ: the history's at the right, the procedures' outlined at the left.
    const bool procedures = key == u"procedimentos";
    setSaveIcon(procedures ? QStringLiteral("save_outlined") : QStringLiteral("save"));
    setSaveAtStart(procedures);
}

QWidget* MedicalRecordFiltersTab::sectionHeader(const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(textLine(title, QStringLiteral("subtitle"), header));
    column->addWidget(textLine(subtitle, QStringLiteral("muted"), header));
    return header;
}

QWidget* MedicalRecordFiltersTab::buildHistorySection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(sectionHeader(QStringLiteral("Filtros padrão"),
        QStringLiteral("O que você quer ver ao abrir o Histórico de qualquer paciente. Mudar o filtro na tela vale só "
                       "naquele momento: ao recarregar, volta para o que estiver aqui."),
        section));
    column->addWidget(textLine(QStringLiteral("Abrir na sub-aba"), {}, section));
    column->addWidget(chipRow(record_filter_defaults::subTabs(), m_subTabs, QStringLiteral("historySubTab_"), section));
    column->addWidget(textLine(QStringLiteral("Categorias"), {}, section));
    column->addWidget(textLine(
        QStringLiteral("Sem nenhuma marcada, o Histórico abre mostrando todas."), QStringLiteral("muted"), section));
    column->addWidget(
        chipRow(record_filter_defaults::categories(), m_categories, QStringLiteral("historyCategory_"), section));
    m_onlyMine = new AppSwitch(section);
    m_onlyMine->setObjectName(QStringLiteral("historyOnlyMine"));
    column->addWidget(makeSwitchWithTexts(m_onlyMine, QStringLiteral("Mostrar só os meus registros"),
        QStringLiteral("Abre o Histórico já filtrado no que você mesmo lançou."), section));
    // Runs after chipRow() has filled m_subTabs, or there would be nothing to connect. A handler
    // changes only the state and then has all the chips repainted, since choosing one sub-tab can
    // unselect another.
    for (auto it = m_subTabs.cbegin(); it != m_subTabs.cend(); ++it) {
        connect(it.value(), &QAbstractButton::clicked, this, [this, key = it.key()] {
            m_defaults.subTab = record_filter_defaults::toggledSubTab(m_defaults.subTab, key);
            showDefaults();
        });
    }
    // Unlike the sub-tab, recordTypes can hold several keys at once: each chip whose key it
    // contains is shown selected.
    for (auto it = m_categories.cbegin(); it != m_categories.cend(); ++it) {
        connect(it.value(), &QAbstractButton::clicked, this, [this, key = it.key()] {
            m_defaults.recordTypes = record_filter_defaults::toggledCategory(m_defaults.recordTypes, key);
            showDefaults();
        });
    }
    // No repaint is needed here, as the switch already shows the value it reports.
    connect(m_onlyMine, &AppSwitch::toggled, this, [this](bool on) { m_defaults.onlyMine = on; });
    column->addWidget(divider(section));
    column->addWidget(createRecordTagsSection(
        { { QStringLiteral("evolution"), QStringLiteral("note") }, QStringLiteral("Tags da evolução"),
            QStringLiteral("Usadas no campo \"Tag\" da caixa de evolução da aba "
                           "Histórico, e no filtro de categorias acima."),
            QStringLiteral("Sem tags aqui, a caixa de evolução usa o padrão "
                           "Nota/Evolução."),
            QStringLiteral("evolution"), true },
        section));
    column->addWidget(divider(section));
    auto* templates = new QHBoxLayout;
    templates->addWidget(sectionHeader(QStringLiteral("Modelos de evolução"),
                             QStringLiteral("Textos pré-prontos do \"Inserir modelo\" da caixa de evolução — a "
                                            "formatação (negrito, centralizado, listas) é preservada."),
                             section),
        1);
    auto* manage = makeTextButton(QStringLiteral("Gerenciar modelos"), section);
    manage->setObjectName(QStringLiteral("manageRecordTemplates"));
    manage->setIcon(themedIcon(u"menu_book", palette().color(QPalette::ButtonText)));
    // Nothing in this tab displays the templates, so there is nothing to refresh when the dialog
    // closes and the continuation is empty.
    connect(manage, &QPushButton::clicked, this,
        [this] { whileAlive(this, showAppManageDialog(this, new RecordTemplatesTab), [] {}); });
    templates->addWidget(manage, 0, Qt::AlignTop);
    column->addLayout(templates);
    form()->addWidget(section);
    return section;
}

QWidget* MedicalRecordFiltersTab::buildProceduresSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(sectionHeader(QStringLiteral("Filtros padrão"),
        QStringLiteral("O que você quer ver ao abrir a aba Procedimentos de qualquer paciente. Mudar o filtro na tela "
                       "vale só naquele momento: ao recarregar, volta para o que estiver aqui."),
        section));
    m_procedureCategory = new AppSelectField(QStringLiteral("Categoria"), section);
    m_procedureCategory->setObjectName(QStringLiteral("procedureCategory"));
    m_procedureSubcategory = new AppSelectField(QStringLiteral("Subcategoria"), section);
    m_procedureSubcategory->setObjectName(QStringLiteral("procedureSubcategory"));
    // Both selects draw on the same catalogue, so they share one manage action, and its callback
    // reads the catalogue again for the two of them.
    for (AppSelectField* select : { m_procedureCategory, m_procedureSubcategory })
        select->setManage(procedureCategoriesManage(this, [this] { whileAlive(this, reloadCatalog(), [] {}); }));
    m_procedureService = new AppSelectField(QStringLiteral("Serviço"), section);
    m_procedureService->setObjectName(QStringLiteral("procedureService"));
    // The permission is read once, while the section is built; a change to the user's rights while
    // the tab is open does not reach this select.
    m_procedureService->setManage(AppSelectManage { [this] { whileAlive(this, manageProcedures(), [] {}); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")),
        QStringLiteral("Gerenciar procedimentos") });
    // A wider choice drops the narrower one made under it; queued, as the selects are refilled.
    connect(m_procedureCategory, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // For example, with a category and a subcategory stored, choosing "Todas as categorias"
        // gives an invalid value: both become nullopt, and the queued refill finds no children and
        // hides the subcategory select. The service is left alone, because its list comes from the
        // whole catalogue and not from the category.
        m_procedures.category = chosenText(value);
        m_procedures.subcategory.reset();
        QMetaObject::invokeMethod(this, &MedicalRecordFiltersTab::showProcedureSelects, Qt::QueuedConnection);
    });
    connect(m_procedureSubcategory, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_procedures.subcategory = chosenText(value); });
    connect(m_procedureService, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_procedures.procedure = chosenText(value); });
    for (AppSelectField* select : { m_procedureCategory, m_procedureSubcategory, m_procedureService })
        column->addWidget(select);
    m_period = new AppSelectField(QStringLiteral("Período"), section);
    m_period->setObjectName(QStringLiteral("procedurePeriod"));
    QList<AppSelectOption> periods;
    // "custom" needs dates this tab does not ask for; a stored one is kept all the same.
    for (const PeriodPreset& preset : periodPresets()) {
        if (preset.key != u"custom")
            periods.append({ preset.key, preset.label });
    }
    // Filled before the handler below is connected, so setting the options cannot write to
    // m_procedures.
    m_period->setOptions(periods);
    column->addWidget(m_period);
    connect(m_period, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString key = value.toString();
        // Choosing "all", or an empty value, is stored as no period at all; the key of another
        // preset is stored as it stands.
        m_procedures.period = key.isEmpty() || key == u"all" ? std::nullopt : std::optional<QString>(key);
    });
    m_onlyMyProcedures = new AppSwitch(section);
    m_onlyMyProcedures->setObjectName(QStringLiteral("proceduresOnlyMine"));
    column->addWidget(makeSwitchWithTexts(m_onlyMyProcedures, QStringLiteral("Mostrar só os meus procedimentos"),
        QStringLiteral("Abre a aba já filtrada no que você mesmo executou."), section));
    connect(m_onlyMyProcedures, &AppSwitch::toggled, this, [this](bool on) { m_procedures.onlyMine = on; });
    form()->addWidget(section);
    // Brings the selects in line with a catalogue that has not been read yet: one without names to
    // offer stays hidden until reloadCatalog() brings some.
    showProcedureSelects();
    return section;
}

// Builds the tag lists for "anotacoes" and treats any other key as "documentos", which gets two
// lists, document tags above exam tags. A further tags section therefore needs its own branch
// before the last part.
QWidget* MedicalRecordFiltersTab::buildTagsSection(const QString& key)
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (key == u"anotacoes") {
        column->addWidget(
            createRecordTagsSection({ { QStringLiteral("annotation") }, QStringLiteral("Tags das anotações"),
                                        QStringLiteral("Marcam cada anotação da equipe e viram filtro na "
                                                       "aba Anotações."),
                                        QStringLiteral("Sem tags, as anotações seguem funcionando — só "
                                                       "sem marcador nem filtro por tag."),
                                        QStringLiteral("annotation"), true },
                section));
        return section;
    }
    column->addWidget(createRecordTagsSection({ { QStringLiteral("document") }, QStringLiteral("Tags de documentos"),
                                                  QStringLiteral("Usadas no campo \"Tags\" do editor da aba Documentos "
                                                                 "e no filtro do Histórico de cada tipo."),
                                                  QStringLiteral("Sem tags, os documentos continuam sendo gerados — "
                                                                 "só sem marcador nem filtro por tag."),
                                                  QStringLiteral("document"), true },
        section));
    column->addWidget(divider(section));
    column->addWidget(
        createRecordTagsSection({ { QStringLiteral("exame") }, QStringLiteral("Tags de exame"),
                                    QStringLiteral("Usadas nos resultados de exame anexados em Documentos "
                                                   "> Exames. \"Exame de sangue\" e \"Bioimpedância\" já "
                                                   "vêm prontas."),
                                    QStringLiteral("Sem tags, todo resultado anexado entra como "
                                                   "\"Outros\"."),
                                    QStringLiteral("exame"), true },
            section));
    return section;
}

// Takes effect at once for every new note, without a save.
QWidget* MedicalRecordFiltersTab::buildEditorSection()
{
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(sectionHeader(QStringLiteral("Alinhamento padrão do texto"),
        QStringLiteral(
            "Toda nota ou evolução nova já nasce com este alinhamento — vale só para você, muda na hora, sem "
            "precisar salvar. Dá pra trocar parágrafo por parágrafo no editor a qualquer momento."),
        section));
    m_alignment = new AppSegmentedBar({}, section);
    m_alignment->setObjectName(QStringLiteral("recordTextAlignment"));
    column->addWidget(m_alignment);
    // The bar was created without segments, and the preference may not notify while the section is
    // open, so it is filled here once.
    showAlignment();
    return section;
}

// Rebuilds all the segments from the stored preference, so the selected one reflects what the
// preference holds and not merely what was clicked.
void MedicalRecordFiltersTab::showAlignment()
{
    if (!m_alignment)
        return;
    const std::optional<QString>& current = readProvider(textAlignmentPreferenceProvider).value();
    // "Padrão" stands for no stored alignment. As optionals are compared, nullopt equals nullopt
    // and selects it; with "center" stored only "Centralizado" matches, and a stored value outside
    // these four selects none.
    const struct
    {
        std::optional<QString> value;
        QString label;
        AppIconKind icon;
    } choices[] = { { std::nullopt, QStringLiteral("Padrão"), AppIconKind::alignLeft },
        { QStringLiteral("center"), QStringLiteral("Centralizado"), AppIconKind::alignCenter },
        { QStringLiteral("justify"), QStringLiteral("Justificado"), AppIconKind::alignJustify },
        { QStringLiteral("right"), QStringLiteral("Direita"), AppIconKind::alignRight } };
    QList<AppSegmentedItem> items;
    for (const auto& choice : choices) {
        // The callback takes a copy of the value, since the local array is gone by the time the
        // user presses a segment.
        items.append({ choice.label, current == choice.value,
            [this, value = choice.value] {
                warnUnlessPreferenceKept(this, readProvider(textAlignmentPreferenceProvider).set(value));
            },
            choice.icon });
    }
    m_alignment->setItems(items);
}

// Creates one chip per option and also enters it in the caller's hash under its key, which is how
// the builders connect the chips and showDefaults() repaints them. The row is the parent of the
// chips; the hash merely points to them.
QWidget* MedicalRecordFiltersTab::chipRow(const QList<std::pair<QString, QString>>& options,
    QHash<QString, ConversationFilterChip*>& chips, const QString& namePrefix, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* flow = new FlowLayout(row, 8, 6);
    for (const auto& [key, label] : options) {
        auto* chip = new ConversationFilterChip(label, row);
        chip->setObjectName(namePrefix + key);
        chips.insert(key, chip);
        flow->addWidget(chip);
    }
    return row;
}

// The chips follow the edited defaults, so a chip's choice never drifts from what a save sends.
void MedicalRecordFiltersTab::showDefaults()
{
    // At most one chip can match, because subTab holds a single key; if it holds none of these
    // keys, no chip is selected.
    for (auto it = m_subTabs.cbegin(); it != m_subTabs.cend(); ++it)
        it.value()->setSelected(m_defaults.subTab == it.key());
    for (auto it = m_categories.cbegin(); it != m_categories.cend(); ++it)
        it.value()->setSelected(m_defaults.recordTypes.contains(it.key()));
    // If this makes the switch emit toggled, the handler stores the value just read from the same
    // field, so the state stays the same.
    m_onlyMine->setChecked(m_defaults.onlyMine);
    // A stored period stays in the state: "custom", known but not offered, selects nothing; a key the
    // periods do not know shows as every period.
    const QString period = m_procedures.period.value_or(QStringLiteral("all"));
    // The test goes against periodPresets(), which still contains "custom", and not against the
    // options of m_period, which leave it out.
    const bool known = std::any_of(periodPresets().cbegin(), periodPresets().cend(),
        [&period](const PeriodPreset& preset) { return preset.key == period; });
    m_period->setValue(known ? period : QStringLiteral("all"));
    m_onlyMyProcedures->setChecked(m_procedures.onlyMine);
    // Works with whatever catalogue is at hand; reloadCatalog() repeats this call when a newer one
    // arrives.
    showProcedureSelects();
}

// Only what the catalogue offers is shown; a stored choice it no longer has stays and is sent back.
void MedicalRecordFiltersTab::showProcedureSelects()
{
    // Refilling must not look like a choice by the user: unblocked, the category's handler could
    // drop the stored subcategory and queue this method again, and a service missing from the
    // catalogue could be wiped from m_procedures.
    const QSignalBlocker quietCategory(m_procedureCategory);
    const QSignalBlocker quietSubcategory(m_procedureSubcategory);
    const QSignalBlocker quietService(m_procedureService);
    const QStringList categories = distinctNames(m_catalog.categoryNames());
    m_procedureCategory->setOptions(allThen(QStringLiteral("Todas as categorias"), categories));
    m_procedureCategory->setValue(m_procedures.category ? QVariant(*m_procedures.category) : QVariant());
    // Hiding a select leaves its stored filter in m_procedures untouched; the same goes for the
    // two selects below.
    m_procedureCategory->setVisible(!categories.isEmpty());
    // Subcategories exist only under a chosen category; without one the list is empty and the
    // select is hidden.
    const QStringList children
        = m_procedures.category ? distinctNames(m_catalog.subcategoryNames(*m_procedures.category)) : QStringList();
    m_procedureSubcategory->setOptions(allThen(QStringLiteral("Todas as subcategorias"), children));
    m_procedureSubcategory->setValue(m_procedures.subcategory ? QVariant(*m_procedures.subcategory) : QVariant());
    m_procedureSubcategory->setVisible(!children.isEmpty());
    const QStringList services = m_catalog.procedureLabels();
    m_procedureService->setOptions(allThen(QStringLiteral("Todos os serviços"), services));
    m_procedureService->setValue(m_procedures.procedure && services.contains(*m_procedures.procedure)
            ? QVariant(*m_procedures.procedure)
            : QVariant());
    m_procedureService->setVisible(!services.isEmpty());
}

// After a manage dialog; a failed read keeps the lists as they were.
QCoro::Task<> MedicalRecordFiltersTab::reloadCatalog()
{
    QPointer<MedicalRecordFiltersTab> self(this);
    // The answer goes into a local first: the tab may be destroyed during the wait, so m_catalog
    // may be touched only after the check of self.
    ProcedureCatalog catalog;
    try {
        QCoro::Task<ProcedureCatalog> reading = fetchProcedureCatalog();
        auto awaitedCatalog = co_await std::move(reading);
        catalog = std::move(awaitedCatalog);
    } catch (...) {
        // The error stops here, so fetch() and manageProcedures(), which wait for this coroutine,
        // carry on as after a successful read.
        co_return;
    }
    if (!self)
        co_return;
    m_catalog = std::move(catalog);
    showProcedureSelects();
}

QCoro::Task<> MedicalRecordFiltersTab::manageProcedures()
{
    QPointer<MedicalRecordFiltersTab> self(this);
    QCoro::Task<> dialog = showAppManageDialog(this, createProceduresManageContent(), 960, 680);
    co_await std::move(dialog);
    // The dialog can outlive the tab, and reloadCatalog() is a member call. The dialog's task
    // yields no result to tell whether something changed, so the catalogue is read again after
    // each closing.
    if (!self)
        co_return;
    QCoro::Task<> reload = reloadCatalog();
    co_await std::move(reload);
}

// The saved filters must be read before anything is offered; the catalogue only adds choices.
QCoro::Task<> MedicalRecordFiltersTab::fetch()
{
    QPointer<MedicalRecordFiltersTab> self(this);
    QCoro::Task<QJsonObject> reading = readProvider(medicalRecordApiProvider).getRecordFilterPreferences();
    // Nothing is caught here: a failed read leaves as an exception to whoever awaits fetch(),
    // before the state or the controls have been changed.
    const QJsonObject filters = co_await std::move(reading);
    if (!self)
        co_return;
    // Both halves are set before showDefaults(), which paints the history and the procedures
    // controls in one go.
    m_defaults = record_filter_defaults::historyFrom(filters);
    m_procedures = record_filter_defaults::proceduresFrom(filters);
    // Shown before the catalogue is requested, so the chips and switches need not wait for it; the
    // three procedure selects are refilled when it arrives.
    showDefaults();
    QCoro::Task<> catalog = reloadCatalog();
    co_await std::move(catalog);
}

// Only the section shown is saved; the values are taken before the request, the tab may be gone when it
// answers.
QCoro::Task<> MedicalRecordFiltersTab::send()
{
    // Only the fields of the shown section are filled in, and the others keep their initial
    // values. The "only mine" choice travels beside the entry as an argument of its own.
    RecordFilterPreference entry;
    bool onlyMine = false;
    QString screen;
    if (m_section == u"historico") {
        screen = QStringLiteral("historico");
        entry.subTab = m_defaults.subTab;
        entry.recordTypes = m_defaults.recordTypes;
        onlyMine = m_defaults.onlyMine;
    } else if (m_section == u"procedimentos") {
        screen = QStringLiteral("procedimentos");
        entry.category = m_procedures.category;
        entry.subcategory = m_procedures.subcategory;
        entry.procedure = m_procedures.procedure;
        entry.period = m_procedures.period;
        onlyMine = m_procedures.onlyMine;
    } else {
        // Tags and alignment have no filter to store, so no request goes out for their sections.
        co_return;
    }
    // No member is used once this request has started, which is why this coroutine needs no
    // QPointer to the tab, unlike the others here.
    QCoro::Task<QJsonObject> saving
        = readProvider(medicalRecordApiProvider).saveRecordFilterPreference(screen, onlyMine, entry);
    // The reply is not used; a failed save passes through here as an exception to the caller that
    // awaits send().
    co_await std::move(saving);
}

// One wording serves both sections that send() stores, so it names neither of them.
QString MedicalRecordFiltersTab::savedNotice() const
{
    return QStringLiteral("Filtro salvo. Vale da próxima vez que você abrir um prontuário.");
}

} // namespace oravela

#include "moc_medical_record_filters_tab.cpp"
