/*
 * Builds one of two editors over a shared draft: rows of switches plus cards for custom questions,
 * or rows with a mode selector for the public form. Controls write straight into the draft, fixed
 * rows by their index and custom cards by their uid. After a change to a fixed row refreshRows
 * reads the draft back into the controls, while adding or removing a custom field builds the cards
 * again. Saving isn't done here: the button emits saveRequested, and setSaving locks the editors
 * while the save runs.
 */
#include "features/patients/widgets/settings/patient_field_settings_tab.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/models/patient_field_settings_draft.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

// Field labels come from data, so plain text is forced; otherwise QLabel would guess and could
// render a label with tags as rich text. An empty role leaves textRole unset.
QLabel* fieldTabText(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// Every second row shaded, as the rows of a table.
QWidget* fieldTabRow(int index, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setMinimumHeight(40);
    // Both kinds filled: the tab sits on the page's own shade, so only the surface makes the stripes show.
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    // Rows 0, 2 and 4 get the surface colour, rows 1 and 3 the background colour.
    palette.setColor(QPalette::Window, index % 2 == 1 ? appColors().background : appColors().surface);
    row->setPalette(palette);
    return row;
}

// The pixmap is made once, for the pixel ratio the parent has at this moment; a later change of
// ratio doesn't redraw it.
QLabel* fieldTabIcon(const QString& name, const QString& tooltip, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setTextFormat(Qt::PlainText);
    icon->setPixmap(iconPixmap(name, appColors().inkMuted, 16, parent->devicePixelRatioF()));
    icon->setToolTip(tooltip);
    return icon;
}

// The pairs hold the value first and the label second, while labeledValueOption takes the label
// first, hence the swapped arguments.
QList<AppSelectOption> fieldTabOptions(const QList<std::pair<QString, QString>>& entries)
{
    QList<AppSelectOption> options;
    for (const auto& [value, label] : entries)
        options.append(labeledValueOption(label, value));
    return options;
}

} // namespace

// The draft is kept as a plain pointer and used by the handlers, so it must outlive the tab's use.
// Its fields must be filled in before this runs: the fixed rows are built here once, and
// refreshRows only updates rows that exist.
PatientFieldSettingsTab::PatientFieldSettingsTab(PatientFieldSettingsDraft* draft, bool publicForm, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_public(publicForm)
{
    setObjectName(publicForm ? QStringLiteral("patientPublicFieldsTab") : QStringLiteral("patientFieldsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Only one of m_publicRows and m_staffRows gets filled, so the loop in refreshRows for the
    // other one has nothing to do.
    if (publicForm) {
        column->addWidget(
            fieldTabText(QStringLiteral("O que o paciente recebe quando você manda o link ou ele lê o QR. "
                                        "Facultativo aparece mas não trava o envio; oculto nem chega até ele."),
                QStringLiteral("muted"), this));
        // m_editors gathers the widgets that setSaving disables; a new editing area has to be
        // added to it, or it would stay open to changes during a save.
        m_editors.append(buildPublicRows());
        column->addWidget(m_editors.back());
        column->addWidget(
            fieldTabText(QStringLiteral("O texto, o anexo e a cobrança do envio ficam na aba Autocadastro."),
                QStringLiteral("muted"), this));
    } else {
        column->addWidget(
            fieldTabText(QStringLiteral("O que a secretaria vê e o que ela precisa preencher para criar um paciente."),
                QStringLiteral("muted"), this));
        m_editors.append(buildStaffRows());
        column->addWidget(m_editors.back());
        column->addWidget(fieldTabText(QStringLiteral("Campos personalizados"), QStringLiteral("title"), this));
        column->addWidget(fieldTabText(QStringLiteral("Perguntas suas, que aparecem no cadastro na seção \"Outros\"."),
            QStringLiteral("muted"), this));
        // The cards get a container of their own, so rebuildCustomCards can empty its layout
        // without touching the rest of the column. Disabling the container also covers cards added
        // to it later.
        auto* cards = new QWidget(this);
        m_cards = new QVBoxLayout(cards);
        m_cards->setContentsMargins(0, 0, 0, 0);
        m_cards->setSpacing(8);
        column->addWidget(cards);
        m_editors.append(cards);
        QPushButton* add = makeOutlinedButton(QStringLiteral("Adicionar campo"), this);
        add->setObjectName(QStringLiteral("patientFieldsAddCustom"));
        add->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The new card comes from the draft and not from the click, so the draft has to change
        // before the cards are built again.
        connect(add, &QPushButton::clicked, this, [this] {
            m_draft->addCustomField();
            rebuildCustomCards();
        });
        column->addWidget(add);
        m_editors.append(add);
        rebuildCustomCards();
    }
    column->addWidget(buildSaveBar());
    // The switches and selectors were created without a state; this first pass gives them their
    // values and enables or disables them.
    refreshRows();
}

// The titles and the switch cells share a fixed width of 96 and the same side margins of 8, which
// keeps the switches centred under their titles. Change these numbers together.
QWidget* PatientFieldSettingsTab::buildStaffRows()
{
    auto* rows = new QWidget(this);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(rows);
    auto* titles = new QHBoxLayout(header);
    titles->setContentsMargins(8, 0, 8, 4);
    titles->addStretch(1);
    for (const QString& title : { QStringLiteral("Exibir"), QStringLiteral("Obrigatório") }) {
        QLabel* label = fieldTabText(title, QStringLiteral("muted"), header);
        label->setFixedWidth(96);
        label->setAlignment(Qt::AlignCenter);
        titles->addWidget(label);
    }
    column->addWidget(header);
    const JsonList& fields = m_draft->fields();
    // The index captured by the handlers is the field's position in the draft, and m_staffRows is
    // filled in the same order. The fixed fields must therefore keep their order and not be
    // removed while the tab exists.
    for (qsizetype index = 0; index < fields.size(); ++index) {
        QWidget* row = fieldTabRow(int(index), rows);
        row->setObjectName(QStringLiteral("patientFieldRow_") + readText(fields[index], u"key"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 8, 4);
        line->addWidget(fieldTabText(readText(fields[index], u"label"), {}, row), 1);
        // The lock stands between the stretching label and the fixed cells, so it takes its space
        // from the label and the switch columns stay aligned.
        if (PatientFieldSettingsDraft::isLocked(fields[index]))
            line->addWidget(fieldTabIcon(QStringLiteral("lock"), QStringLiteral("Campo obrigatório do sistema"), row));
        StaffRow switches { new AppSwitch(row), new AppSwitch(row) };
        switches.visible->setObjectName(QStringLiteral("patientFieldVisible"));
        switches.required->setObjectName(QStringLiteral("patientFieldRequired"));
        for (AppSwitch* toggle : { switches.visible, switches.required }) {
            auto* cell = new QWidget(row);
            cell->setFixedWidth(96);
            auto* centre = new QHBoxLayout(cell);
            centre->setContentsMargins(0, 0, 0, 0);
            centre->addWidget(toggle, 0, Qt::AlignCenter);
            line->addWidget(cell);
        }
        // Both switches are refreshed after either one changes, because they depend on each other:
        // with a field switched off, its required switch is disabled too.
        connect(switches.visible, &AppSwitch::clicked, this, [this, index](bool on) {
            m_draft->setVisible(index, on);
            refreshRows();
        });
        connect(switches.required, &AppSwitch::clicked, this, [this, index](bool on) {
            m_draft->setRequired(index, on);
            refreshRows();
        });
        m_staffRows.append(switches);
        column->addWidget(row);
    }
    return rows;
}

// Same index rule as in buildStaffRows: m_publicRows[i] belongs to field i of the draft. A locked
// field is shown in bold, and a field that is switched off for the staff form carries an icon that
// explains why its selector is disabled.
QWidget* PatientFieldSettingsTab::buildPublicRows()
{
    auto* rows = new QWidget(this);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const JsonList& fields = m_draft->fields();
    for (qsizetype index = 0; index < fields.size(); ++index) {
        const QJsonObject& field = fields[index];
        QWidget* row = fieldTabRow(int(index), rows);
        row->setObjectName(QStringLiteral("patientPublicFieldRow_") + readText(field, u"key"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 8, 4);
        QLabel* label = fieldTabText(readText(field, u"label"), {}, row);
        if (PatientFieldSettingsDraft::isLocked(field)) {
            // font() gives a copy, so the bold version has to be set back on the label.
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        line->addWidget(label, 1);
        if (!PatientFieldSettingsDraft::isVisible(field))
            line->addWidget(fieldTabIcon(
                QStringLiteral("visibility_off"), QStringLiteral("Campo desligado no cadastro da clínica"), row));
        auto* mode = new AppSelectField(QString(), row);
        mode->setObjectName(QStringLiteral("patientPublicMode"));
        mode->setOptions(fieldTabOptions(PatientFieldSettingsDraft::publicModes()));
        mode->setFixedWidth(180);
        connect(mode, &AppSelectField::valueChanged, this, [this, index](const QVariant& value) {
            m_draft->setPublicMode(index, value.toString());
            refreshRows();
        });
        line->addWidget(mode);
        m_publicRows.append(mode);
        column->addWidget(row);
    }
    return rows;
}

// The click is only passed on as saveRequested. The button's busy state follows from setSaving, so
// the listener has to call that at the start and at the end of the save, also when the save fails.
QWidget* PatientFieldSettingsTab::buildSaveBar()
{
    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 8, 0, 0);
    line->addStretch(1);
    m_save = makeFilledButton(QStringLiteral("Salvar"), bar);
    m_save->setObjectName(QStringLiteral("patientFieldsSave"));
    m_save->setIcon(themedIcon(u"save", appColors().surface));
    m_saveBusy = new BusyButtonIcon(m_save, appColors().surface);
    connect(m_save, &QPushButton::clicked, this, &PatientFieldSettingsTab::saveRequested);
    line->addWidget(m_save);
    return bar;
}

// The save's answer refills the draft: what was changed while it ran would be dropped, so nothing can be.
void PatientFieldSettingsTab::setSaving(bool saving)
{
    // Disabling a container disables the controls inside it. Enabling it again leaves alone those
    // that were disabled on their own, so a locked field's switches stay disabled after the save
    // without another refreshRows.
    for (QWidget* editor : std::as_const(m_editors))
        editor->setEnabled(!saving);
    m_save->setEnabled(!saving);
    m_saveBusy->setBusy(saving);
}

// Writes the draft's state into the fixed rows. A locked field has both switches disabled; an
// unlocked hidden one can be switched on again, but its required switch waits until it is visible.
// A public selector is enabled only for a field that is unlocked and visible.
void PatientFieldSettingsTab::refreshRows()
{
    const JsonList& fields = m_draft->fields();
    // Bounded by both lists, so a draft with fewer fields than rows isn't read past its end: with
    // 10 rows and 8 fields, the first 8 rows are updated and the last 2 keep what they show.
    for (qsizetype index = 0; index < m_staffRows.size() && index < fields.size(); ++index) {
        const QJsonObject& field = fields[index];
        const bool locked = PatientFieldSettingsDraft::isLocked(field);
        const bool visible = PatientFieldSettingsDraft::isVisible(field);
        m_staffRows[index].visible->setChecked(visible);
        m_staffRows[index].visible->setEnabled(!locked);
        m_staffRows[index].required->setChecked(PatientFieldSettingsDraft::isRequired(field));
        m_staffRows[index].required->setEnabled(!locked && visible);
    }
    for (qsizetype index = 0; index < m_publicRows.size() && index < fields.size(); ++index) {
        const QJsonObject& field = fields[index];
        // The mode shown is the one effectivePublicMode works out for the whole field, so it can
        // change when something else in the field does.
        m_publicRows[index]->setValue(PatientFieldSettingsDraft::effectivePublicMode(field));
        m_publicRows[index]->setEnabled(
            !PatientFieldSettingsDraft::isLocked(field) && PatientFieldSettingsDraft::isVisible(field));
    }
}

// Drops the cards and builds them anew from the draft. Text typed into a card is not lost, since
// each keystroke has already been written to the draft.
void PatientFieldSettingsTab::rebuildCustomCards()
{
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* gone = item->widget()) {
            // The click on a card's remove button leads here, so the card can't be deleted at
            // once: its button is still emitting. It is hidden because it remains a child, and
            // would stay on screen, until the deferred delete runs.
            gone->hide();
            gone->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that item doesn't delete its widget.
        delete item;
    }
    for (const QJsonObject& field : m_draft->customFields())
        m_cards->addWidget(buildCustomCard(field));
}

// The field is read only while the card is built; afterwards the handlers find it in the draft by
// uid. An index would go wrong here, as removing one custom field shifts those after it. Typing
// doesn't rebuild the cards, so the input keeps its focus and cursor.
QWidget* PatientFieldSettingsTab::buildCustomCard(const QJsonObject& field)
{
    const QString uid = readText(field, u"_uid");
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("patientCustomFieldCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    auto* line = new QHBoxLayout;
    auto* name = new QLineEdit(readText(field, u"label"), card);
    name->setObjectName(QStringLiteral("patientCustomFieldName"));
    // textEdited fires for the user's typing and not for setText, so filling the input from code
    // doesn't write to the draft.
    connect(name, &QLineEdit::textEdited, this,
        [this, uid](const QString& text) { m_draft->setCustomValue(uid, QStringLiteral("label"), text); });
    // Labelled above the input, as "Tipo" is: a placeholder would go once the name is typed.
    line->addWidget(new AppFieldFrame(QStringLiteral("Nome do campo"), name, card), 1);
    auto* type = new AppSelectField(QStringLiteral("Tipo"), card);
    type->setObjectName(QStringLiteral("patientCustomFieldType"));
    type->setOptions(fieldTabOptions(PatientFieldSettingsDraft::customFieldTypes()));
    // A field without a type is shown as text, and the options stay hidden for it because an
    // absent type isn't "select" either.
    type->setValue(readText(field, u"type", QStringLiteral("text")));
    type->setFixedWidth(180);
    line->addWidget(type);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover campo"), card);
    remove->setIconName(QStringLiteral("delete"));
    remove->setObjectName(QStringLiteral("patientCustomFieldRemove"));
    connect(remove, &AppIconButton::clicked, this, [this, uid] {
        m_draft->removeCustomField(uid);
        rebuildCustomCards();
    });
    line->addWidget(remove);
    column->addLayout(line);
    auto* options = new QLineEdit(PatientFieldSettingsDraft::optionsText(field), card);
    options->setObjectName(QStringLiteral("patientCustomFieldOptions"));
    auto* optionsFrame = new AppFieldFrame(QStringLiteral("Opções (separadas por vírgula)"), options, card);
    optionsFrame->setVisible(readText(field, u"type") == u"select");
    connect(options, &QLineEdit::textEdited, this,
        [this, uid](const QString& text) { m_draft->setCustomOptionsText(uid, text); });
    // Connected after the initial setValue, so building a card never writes its type back to the
    // draft.
    connect(type, &AppSelectField::valueChanged, this, [this, uid, optionsFrame](const QVariant& value) {
        // An empty selection is stored as "text", so the draft isn't given an empty type from
        // here.
        const QString chosen = value.toString().isEmpty() ? QStringLiteral("text") : value.toString();
        m_draft->setCustomValue(uid, QStringLiteral("type"), chosen);
        // The options input is hidden and not cleared: changing from "select" to another type and
        // back in the same card shows the typed options again.
        optionsFrame->setVisible(chosen == u"select");
    });
    column->addWidget(optionsFrame);
    auto* chips = new QWidget(card);
    auto* flow = new FlowLayout(chips);
    // Each flag holds the draft key, the chip's label and its starting state. The two show flags
    // default to true, so a field that lacks them starts with both chips on.
    const QList<std::tuple<QString, QString, bool>> flags { { QStringLiteral("required"), QStringLiteral("Obrigatório"),
                                                                readBool(field, u"required") },
        { QStringLiteral("show_in_form"), QStringLiteral("No formulário do paciente"),
            readBool(field, u"show_in_form", true) },
        { QStringLiteral("show_in_record"), QStringLiteral("Na ficha"), readBool(field, u"show_in_record", true) } };
    for (const auto& [key, label, on] : flags) {
        auto* chip = new AppTabChip(label, on, std::nullopt, chips);
        chip->setObjectName(QStringLiteral("patientCustomFieldFlag_") + key);
        // The handler flips the chip itself and then stores the new state: a click on a selected
        // chip unselects it and writes false under its key. The key is captured by copy, since
        // flags ends with this method.
        connect(chip, &AppTabChip::clicked, this, [this, uid, key, chip] {
            chip->setSelected(!chip->isSelected());
            m_draft->setCustomValue(uid, key, chip->isSelected());
        });
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return card;
}

} // namespace oravela

#include "moc_patient_field_settings_tab.cpp"
