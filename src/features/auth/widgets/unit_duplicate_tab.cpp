/*
 * Lets one clinic copy set-up topics from another and switch its patient and stock links. build()
 * lays out the rows once from the settings given at construction, and refresh() then brings the
 * controls in line with the members. A topic switch only records a choice that the button later
 * sends with the others, while a link switch sends its change at once. Both requests finish in
 * whileAlive callbacks, which clear the saving flag, call refresh() and emit the signals for the
 * owner.
 */
#include "features/auth/widgets/unit_duplicate_tab.h"

#include "core/api/error_texts.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/auth/models/unit_member_access.h"
#include "features/auth/widgets/busy_push_button.h"
#include "features/auth/widgets/unit_setup_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

// These keys name the link switches in m_switches. The stock link needs a key of its own because
// the topic "stock" can have a copy switch at the same time.
const QString duplicateTabPatientsKey = QStringLiteral("patients");
const QString duplicateTabStockLinkKey = QStringLiteral("stock_link");

// The switch of a topic, of the patients link ("patients") or of the stock link ("stock_link").
QString duplicateTabSwitchName(const QString& key) { return QStringLiteral("unitDuplicateSwitch-") + key; }

QLabel* duplicateTabMutedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", QStringLiteral("muted"));
    label->setWordWrap(true);
    return label;
}

// The first option carries a null value and stands for no choice. The valueChanged handler in
// build() turns that null into an empty m_sourceUnitId, which keeps the duplicate button
// unavailable.
QList<AppSelectOption> duplicateTabSourceOptions(const JsonList& others)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Escolha a clínica"), QVariant()) };
    for (const QJsonObject& other : others)
        options.append(labeledValueOption(unitSetupNameOf(other), unitSetupIdOf(other)));
    return options;
}

QString duplicateTabLinkNotice(bool stock, bool on)
{
    if (stock)
        return on ? QStringLiteral("Pronto: esta clínica envia e recebe estoque das outras que também compartilham.")
                  : QStringLiteral("Pronto: esta clínica não envia nem recebe mais estoque das outras.");
    return on ? QStringLiteral("Pronto: esta clínica vê os mesmos pacientes das outras vinculadas.")
              : QStringLiteral("Pronto: esta clínica passa a ver só os pacientes cadastrados nela.");
}

} // namespace

// A unit record without shares_patients counts as sharing its patients. build() has to run before
// refresh(), which fills in the controls that build() creates.
UnitDuplicateTab::UnitDuplicateTab(const UnitSetupSettings& settings, const QString& sourceUnitId, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_sourceUnitId(sourceUnitId)
    , m_sharesPatients(readBool(settings.unit, u"shares_patients", true))
    , m_sharesStock(readBool(settings.unit, u"shares_stock"))
{
    setObjectName(QStringLiteral("unitDuplicateTab"));
    build();
    refresh();
}

void UnitDuplicateTab::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    // With no other clinic there is nothing to copy from or link to. Returning here leaves
    // m_source, both link rows and the button null, which is why setSourceUnit() and refresh()
    // test them before use.
    if (m_settings.otherUnits().isEmpty()) {
        auto* hint = duplicateTabMutedLabel(QStringLiteral("Esta é a única clínica da conta. Quando houver outra, dá "
                                                           "para copiar daqui para lá — ou de lá para cá."),
            this);
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
        column->addStretch();
        return;
    }
    m_source = new AppSelectField(QStringLiteral("Copiar de"), this);
    m_source->setObjectName(QStringLiteral("unitDuplicateSource"));
    m_source->setOptions(duplicateTabSourceOptions(m_settings.otherUnits()));
    m_source->setHelperText(QStringLiteral("A clínica que já está montada do jeito que você quer."));
    // Set before the signal is connected, so the initial value is not reported through
    // sourceUnitChanged().
    m_source->setValue(m_sourceUnitId.isEmpty() ? QVariant() : QVariant(m_sourceUnitId));
    connect(m_source, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // Only the source changes here; topics already switched on stay in m_selected. refresh()
        // runs before the signal, so listeners find the button already up to date.
        m_sourceUnitId = value.isNull() ? QString() : value.toString();
        refresh();
        Q_EMIT sourceUnitChanged(m_sourceUnitId);
    });
    column->addWidget(m_source);
    for (const QJsonObject& topic : m_settings.duplicationTopics) {
        const QString key = readText(topic, u"key");
        // Working hours are copied from the team tab, after the team is linked.
        if (key == u"professionals")
            continue;
        addTopicRow(topic);
        // The stock link sits right below the stock topic, whether that topic was already copied
        // or not. Without a stock topic in the list there is no link row either.
        if (key == u"stock")
            addStockLinkRow();
    }
    column->addWidget(duplicateTabMutedLabel(
        QStringLiteral("Duplicar copia o que existe HOJE na outra clínica. Não é vínculo: o que você mudar depois de "
                       "um lado não muda do outro. Cada item só pode ser copiado uma vez. Pacientes e prontuário é "
                       "diferente: é vínculo, vale na hora e dá para desfazer."),
        this));
    addDuplicateButton();
    column->addStretch();
}

// Picks one of four rows, and the order of the tests decides. A topic with a copy record shows
// that record, a shared one becomes the patients link, one that cannot be duplicated gets just a
// badge, and the rest get a switch. Only that last case enters m_duplicable, so a topic already
// copied cannot be selected again.
void UnitDuplicateTab::addTopicRow(const QJsonObject& topic)
{
    const QString key = readText(topic, u"key");
    const QString label = readText(topic, u"label", key);
    const QJsonObject duplicated = m_settings.duplicated();
    if (duplicated.contains(key)) {
        addCopiedRow(topic, duplicated.value(key).toObject());
        return;
    }
    if (readText(topic, u"scope") == u"shared") {
        addPatientsLinkRow(label);
        return;
    }
    auto* row = new UnitSetupRow(label, this);
    row->setSubtitle(readText(topic, u"description"));
    layout()->addWidget(row);
    if (!readBool(topic, u"duplicable")) {
        row->setLeadingIcon(QStringLiteral("all_inclusive"), appColors().inkSoft);
        row->addBadge(QStringLiteral("Já vale em todas"));
        return;
    }
    AppSwitch* toggle = row->addSwitch(false);
    toggle->setObjectName(duplicateTabSwitchName(key));
    m_switches.insert(key, toggle);
    m_duplicable.append(key);
    // clicked comes from user action and not from setChecked(), so refresh() can set the switch
    // without ending up here again.
    connect(toggle, &QAbstractButton::clicked, this, [this, key](bool on) { toggleTopic(key, on); });
}

void UnitDuplicateTab::addCopiedRow(const QJsonObject& topic, const QJsonObject& record)
{
    const QString key = readText(topic, u"key");
    auto* row = new UnitSetupRow(readText(topic, u"label", key), this);
    row->setLeadingIcon(QStringLiteral("check_circle"), currentAccent().primary);
    row->setSubtitle(copyRecordLine(QStringLiteral("Já copiado de "), record));
    layout()->addWidget(row);
}

// The switch starts from the stored link state. Unlike a topic switch it never enters m_selected
// or m_duplicable, because its click saves straight away through setLink().
void UnitDuplicateTab::addPatientsLinkRow(const QString& label)
{
    m_patientsRow = new UnitSetupRow(label, this);
    m_patientsRow->setLeadingIcon(QStringLiteral("link"), appColors().inkSoft);
    m_patientsRow->addBadge(QStringLiteral("Vínculo"));
    AppSwitch* toggle = m_patientsRow->addSwitch(m_sharesPatients);
    toggle->setObjectName(duplicateTabSwitchName(duplicateTabPatientsKey));
    m_switches.insert(duplicateTabPatientsKey, toggle);
    connect(toggle, &QAbstractButton::clicked, this, [this](bool on) { setLink(false, on); });
    layout()->addWidget(m_patientsRow);
}

void UnitDuplicateTab::addStockLinkRow()
{
    m_stockRow = new UnitSetupRow(QStringLiteral("Compartilhar estoque"), this);
    m_stockRow->setLeadingIcon(QStringLiteral("swap_horiz"), appColors().inkSoft);
    m_stockRow->addBadge(QStringLiteral("Vínculo"));
    AppSwitch* toggle = m_stockRow->addSwitch(m_sharesStock);
    toggle->setObjectName(duplicateTabSwitchName(duplicateTabStockLinkKey));
    m_switches.insert(duplicateTabStockLinkKey, toggle);
    connect(toggle, &QAbstractButton::clicked, this, [this](bool on) { setLink(true, on); });
    layout()->addWidget(m_stockRow);
}

void UnitDuplicateTab::addDuplicateButton()
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_duplicateButton = new BusyPushButton(
        QStringLiteral("Duplicar agora"), themedIcon(QStringLiteral("content_copy"), QColor(Qt::white)), 16, this);
    m_duplicateButton->setObjectName(QStringLiteral("unitDuplicateButton"));
    m_duplicateButton->setProperty("variant", QStringLiteral("filled"));
    // Push buttons inside a dialog are auto-default, so without this, Enter pressed elsewhere in
    // the dialog could start a copy.
    m_duplicateButton->setAutoDefault(false);
    connect(m_duplicateButton, &QPushButton::clicked, this, &UnitDuplicateTab::duplicate);
    row->addWidget(m_duplicateButton);
    // The cast relies on build() having installed a QVBoxLayout on this widget; QLayout itself has
    // no addLayout().
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// For a source chosen from outside. The member is kept even when there is no source field to show
// it, and an empty id selects the null option.
void UnitDuplicateTab::setSourceUnit(const QString& unitId)
{
    m_sourceUnitId = unitId;
    if (m_source)
        m_source->setValue(unitId.isEmpty() ? QVariant() : QVariant(unitId));
    refresh();
}

// True while a copy or either link is being saved. The three flags are separate because these
// requests can overlap.
bool UnitDuplicateTab::isSaving() const { return m_duplicating || m_savingPatients || m_savingStock; }

void UnitDuplicateTab::toggleTopic(const QString& key, bool on)
{
    // Removing first keeps each key in the list at most once, even if the same state is reported
    // twice.
    m_selected.removeAll(key);
    if (on)
        m_selected.append(key);
    refresh();
}

void UnitDuplicateTab::duplicate()
{
    // Checked again here although refresh() disables the button: a copy needs a source, at least
    // one topic, edit rights and no other copy under way.
    if (m_sourceUnitId.isEmpty() || m_selected.isEmpty() || m_duplicating || !m_settings.canEdit)
        return;
    // The source id followed by the topics identifies this write, for example {"7", "stock"}. The
    // callbacks hold this copy, so end() gets the same list as begin() even if the members change
    // while the request runs.
    const QStringList request = QStringList { m_sourceUnitId } + m_selected;
    m_duplicateWrite.begin(request);
    m_duplicating = true;
    // Shows the busy button and locks the topic switches before the request starts.
    refresh();
    const auto finish = [this] {
        m_duplicating = false;
        refresh();
    };
    // The optional lets the task outlive the block below. The guards cover only the start of the
    // request and are gone before whileAlive takes the task over.
    std::optional<QCoro::Task<QJsonObject>> sending;
    {
        const RequestOwnerGuard owner(this);
        const WriteActionGuard keys(m_duplicateWrite.action());
        sending.emplace(readProvider(unitApiProvider).duplicateUnit(m_settings.unitId(), m_sourceUnitId, m_selected));
    }
    whileAlive(
        this, std::move(*sending),
        [this, finish, request](QJsonObject reply) {
            // The write is closed and the busy state cleared before any signal goes out, so a slot
            // that asks isSaving() no longer counts this copy. duplicated() comes last because it
            // closes the dialog.
            m_duplicateWrite.end(request, nullptr);
            finish();
            Q_EMIT saved();
            AppNotice::info(this, readText(reply, u"message", QStringLiteral("Cópia concluída.")));
            Q_EMIT duplicated();
        },
        [this, finish, request](std::exception_ptr error) {
            // A copy that may be done: the caller reloads the units when the dialog closes.
            if (m_duplicateWrite.end(request, error))
                Q_EMIT saved();
            finish();
            AppNotice::info(this, unitSetupFailureText(QStringLiteral("Erro ao duplicar: "), error));
        });
}

// Saves one link at once; stock selects which flag, field and text are used. The stored value
// changes only on success, so a failure needs no rollback. Turning stock on from off, the click
// checks the switch, refresh() puts it back to off and disables it, and the reply sets
// m_sharesStock to true and shows it on.
void UnitDuplicateTab::setLink(bool stock, bool value)
{
    // Each link has its own flag, so saving one does not block the other, but a second change to
    // the same link is refused until the first has finished.
    bool& saving = stock ? m_savingStock : m_savingPatients;
    if (!m_settings.canEdit || saving)
        return;
    saving = true;
    refresh();
    // The request carries just this one field, so the other link is not written along with it.
    const QString key = stock ? QStringLiteral("shares_stock") : QStringLiteral("shares_patients");
    RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(unitApiProvider).updateUnit(m_settings.unitId(), QJsonObject { { key, value } }),
        [this, stock, value](QJsonObject) {
            (stock ? m_sharesStock : m_sharesPatients) = value;
            (stock ? m_savingStock : m_savingPatients) = false;
            refresh();
            Q_EMIT saved();
            AppNotice::info(this, duplicateTabLinkNotice(stock, value));
        },
        [this, stock](std::exception_ptr error) {
            (stock ? m_savingStock : m_savingPatients) = false;
            // The switch becomes usable again and still shows the old value, since the failed call
            // left the stored flag alone.
            refresh();
            // The link may be stored: the caller reads the units again when the dialog closes.
            if (isOutcomeUnknown(error))
                Q_EMIT saved();
            AppNotice::info(this, unitSetupFailureText(QStringLiteral("Erro ao salvar: "), error));
        });
}

// Every control shows the stored state and is usable only when nothing it depends on is running.
void UnitDuplicateTab::refresh()
{
    const bool canEdit = m_settings.canEdit;
    if (m_source)
        m_source->setReadOnly(!canEdit);
    // m_duplicable holds just the keys that addTopicRow() gave a switch, so each lookup in
    // m_switches finds one.
    for (const QString& key : std::as_const(m_duplicable)) {
        AppSwitch* toggle = m_switches.value(key);
        // setChecked() emits toggled when the state changes. The blocker holds that back, as this
        // is only a mirror of m_selected.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(m_selected.contains(key));
        toggle->setEnabled(canEdit && !m_duplicating);
    }
    if (m_patientsRow) {
        const QSignalBlocker quiet(m_patientsRow->switchButton());
        m_patientsRow->switchButton()->setChecked(m_sharesPatients);
        m_patientsRow->switchButton()->setEnabled(canEdit && !m_savingPatients);
        // The subtitle depends on the link state, so it is rebuilt each time instead of being set
        // once with the row.
        m_patientsRow->setSubtitle(patientsLinkText());
    }
    if (m_stockRow) {
        const QSignalBlocker quiet(m_stockRow->switchButton());
        m_stockRow->switchButton()->setChecked(m_sharesStock);
        m_stockRow->switchButton()->setEnabled(canEdit && !m_savingStock);
        m_stockRow->setSubtitle(stockLinkText());
    }
    if (m_duplicateButton) {
        m_duplicateButton->setBusy(m_duplicating);
        // Availability covers rights, source and selection; a running copy is passed separately as
        // the busy state.
        m_duplicateButton->setAvailable(canEdit && !m_sourceUnitId.isEmpty() && !m_selected.isEmpty());
    }
    // Sent on every refresh, even if no saving flag changed, so a listener should read isSaving()
    // rather than count signals.
    Q_EMIT savingChanged();
}

// Three cases: link off, link on with no linked partner, and link on with the partners' names. The
// names come from the units received at construction, so another clinic's later change does not
// appear here.
QString UnitDuplicateTab::patientsLinkText() const
{
    if (!m_sharesPatients)
        return QStringLiteral(
            "Desligado: esta clínica só vê os pacientes cadastrados nela, e as outras não veem os daqui.");
    const QStringList names = linkedUnitNames(m_settings.units, m_settings.unitId(), false);
    if (names.isEmpty())
        return QStringLiteral("Ligado, mas nenhuma outra clínica está vinculada agora: por enquanto ela só vê os "
                              "pacientes cadastrados nela.");
    return QStringLiteral("Ligado: vê os mesmos pacientes e prontuários de ") + names.join(QStringLiteral(", ")) + u'.';
}

QString UnitDuplicateTab::stockLinkText() const
{
    if (!m_sharesStock)
        return QStringLiteral("Desligado: o estoque desta clínica não sai para as outras nem recebe delas.");
    // The last argument selects the stock link; patientsLinkText() passes false for the patients
    // link.
    const QStringList names = linkedUnitNames(m_settings.units, m_settings.unitId(), true);
    if (names.isEmpty())
        return QStringLiteral("Ligado. Falta ligar em outra clínica para ter com quem trocar.");
    return QStringLiteral("Ligado com ") + names.join(QStringLiteral(", "))
        + QStringLiteral(". Para enviar: Estoque, Movimentar, Transferência, Outra clínica.");
}

} // namespace oravela

#include "moc_unit_duplicate_tab.cpp"
