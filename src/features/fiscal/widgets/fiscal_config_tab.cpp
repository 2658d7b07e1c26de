/*
 * Shows the fiscal configuration of the selected emitter and passes the user's actions to the page
 * through callbacks. Each setInputs stores the new state, rebuilds the top part, and then decides
 * separately whether the uploader and the profile form may stay as they are, because those two
 * hold input not yet sent. Creating an emitter, creating the company and saving each have a flag
 * that blocks a second start and shows progress until the callback's task ends. Rebuilt widgets
 * take their look from m_inputs and these flags, so both must be set before a rebuild.
 */
#include "features/fiscal/widgets/fiscal_config_tab.h"

#include "core/async/while_alive.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/fiscal/widgets/emissor_picker_row.h"
#include "features/fiscal/widgets/fiscal_certificate_uploader.h"
#include "features/fiscal/widgets/fiscal_profile_form.h"
#include "features/fiscal/widgets/fiscal_provider_status_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int fiscalConfigMaxWidth = 960;

// The name goes into the selector so that the tint stays on the box and does not reach the widgets
// inside it. It must therefore be a valid object name without spaces.
QWidget* configTintedBox(const QString& name, const QColor& tint, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 8px; }")
                           .arg(name, withOpacity(tint, 0.10).name(QColor::HexArgb)));
    return box;
}

// Tells whether the form still shows the same profile. "none" and "profile:" differ, so a profile
// without an id is not taken for a missing one.
QString configProfileKey(const FiscalSettings& settings)
{
    if (!settings.profile)
        return QStringLiteral("none");
    return QStringLiteral("profile:") + settings.profile->id.value_or(QString());
}

// Joins what decides the uploader's look and target. Emitter e1 with provider "nacional", editable
// and without a certificate gives "e1|on|editable"; a certificate adds three more parts: its name,
// its validity and whether it expired. Anything new that the uploader shows must be added here, or
// it will keep showing the old value.
QString configUploaderKey(const FiscalConfigInputs& inputs)
{
    const std::optional<FiscalCertificateInfo>& certificate = inputs.status.certificate;
    QStringList parts { inputs.selectedEmissorId.value_or(QStringLiteral("-")),
        inputs.status.provider == u"nacional" || inputs.status.empresaProvisioned ? QStringLiteral("on")
                                                                                  : QStringLiteral("off"),
        inputs.editable ? QStringLiteral("editable") : QStringLiteral("locked") };
    if (certificate) {
        parts.append(certificate->cn.value_or(QString()));
        parts.append(certificate->validUntil ? certificate->validUntil->toString(Qt::ISODate) : QString());
        parts.append(certificate->expired ? QStringLiteral("expired") : QString());
    }
    return parts.join(u'|');
}

} // namespace

FiscalConfigTab::FiscalConfigTab(FiscalConfigCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("fiscalConfigTab"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* capped = new QWidget(this);
    capped->setMaximumWidth(fiscalConfigMaxWidth);
    capped->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column takes the width first; what lies past 960 goes to both sides alike.
    outer->addStretch(1);
    // In a width of 1400 the column stops at 960 and the other 440 are split, 220 on each side.
    // The 1000 against 1 and 1 leaves the margins almost nothing until that limit is reached.
    outer->addWidget(capped, 1000, Qt::AlignTop);
    outer->addStretch(1);
    m_column = new QVBoxLayout(capped);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    // An empty widget that holds the place above the uploader: rebuildTop swaps its result in for
    // whatever m_top is, so there must be one from the start.
    m_top = new QWidget(capped);
    m_column->addWidget(m_top);
    // The slot keeps the uploader's place in the column, so a new one lands between the top and
    // the form without any index to track.
    m_uploaderSlot = new QWidget(capped);
    (new QVBoxLayout(m_uploaderSlot))->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_uploaderSlot);
    m_form = new FiscalProfileForm(capped);
    m_column->addWidget(m_form);
    m_save = makeFilledButton(QStringLiteral("Salvar configuração"), capped);
    m_save->setObjectName(QStringLiteral("fiscalConfigSave"));
    m_save->setIcon(themedIcon(u"save", appColors().surface));
    m_saveBusy = new BusyButtonIcon(m_save, appColors().surface);
    connect(m_save, &QPushButton::clicked, this, &FiscalConfigTab::save);
    m_column->addWidget(m_save, 0, Qt::AlignLeft);
    m_column->addStretch(1);
    m_form->setLocked(true);
    updateSaveButton();
}

FiscalConfigTab::~FiscalConfigTab() = default;

void FiscalConfigTab::setInputs(FiscalConfigInputs inputs)
{
    // Comes first, since the four steps after it read m_inputs and not the argument.
    m_inputs = std::move(inputs);
    rebuildTop();
    placeUploader();
    refillIfAnotherProfile();
    updateSaveButton();
}

// Builds the picker, the lock banner and the setup part anew from m_inputs and the two creating
// flags, then swaps them in. Nothing the user types lives here, so it can be rebuilt freely; the
// uploader and the form are left alone.
void FiscalConfigTab::rebuildTop()
{
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("fiscalConfigTop"));
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!m_inputs.emissores.isEmpty()) {
        auto* picker = new EmissorPickerRow(m_inputs.emissores, m_inputs.selectedEmissorId, top);
        // Each rebuild makes a new picker with its button enabled, so a creation under way has to
        // be marked again.
        picker->setCreating(m_creatingEmissor);
        connect(picker, &EmissorPickerRow::emissorChosen, this, [this](const QString& id) {
            // Calling an empty std::function throws, so a callback the owner did not set makes the
            // click do nothing.
            if (m_callbacks.selectEmissor)
                m_callbacks.selectEmissor(id);
        });
        connect(picker, &EmissorPickerRow::createRequested, this, &FiscalConfigTab::createEmissor);
        connect(picker, &EmissorPickerRow::setDefaultRequested, this, [this](const QString& id) {
            if (m_callbacks.setDefaultEmissor)
                m_callbacks.setDefaultEmissor(id);
        });
        connect(picker, &EmissorPickerRow::removeRequested, this, [this](const QString& id) {
            if (m_callbacks.removeEmissor)
                m_callbacks.removeEmissor(id);
        });
        column->addWidget(picker);
    }
    if (!m_inputs.editable)
        column->addWidget(buildLockBanner(top));
    auto* setup = new QWidget(top);
    auto* setupColumn = new QVBoxLayout(setup);
    setupColumn->setContentsMargins(0, 0, 0, 0);
    setupColumn->setSpacing(16);
    setupColumn->addWidget(new FiscalProviderStatusCard(m_inputs.status, setup));
    if (m_inputs.status.provider == u"nacional")
        setupColumn->addWidget(buildGuide(setup));
    if (!m_inputs.status.empresaProvisioned)
        setupColumn->addWidget(buildCompanyRow(setup));
    // Disables the status card, the guide and the company row together. The picker and the banner
    // sit outside this widget, so another emitter can still be chosen and "Tentar novamente" still
    // works while the tab is locked.
    setup->setEnabled(m_inputs.editable);
    column->addWidget(setup);
    // replaceWidget hands the old layout item to the caller, who must delete it. That does not
    // delete the widget it held, hence the second delete; m_top is then pointed at the new widget
    // for the next rebuild.
    delete m_column->replaceWidget(m_top, top);
    delete m_top;
    m_top = top;
}

QWidget* FiscalConfigTab::buildLockBanner(QWidget* parent)
{
    QWidget* box = configTintedBox(QStringLiteral("fiscalConfigLocked"), appColors().gold500, parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(8);
    // An empty reason means the emitter is still loading: a spinner and no retry. A failed load
    // must come with a text, or the banner would keep saying that it loads.
    if (m_inputs.lockReason.isEmpty()) {
        line->addWidget(new BusySpinner(16, appColors().sage600, box));
        line->addWidget(makeWrappedLabel(QStringLiteral("Carregando a configuração do emissor…"), box), 1);
        return box;
    }
    auto* icon = new QLabel(box);
    icon->setPixmap(iconPixmap(u"error_outline", appColors().danger, 18));
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addWidget(
        makeWrappedLabel(QStringLiteral("Não foi possível carregar a configuração deste emissor, e nada pode ser "
                                        "salvo até ela carregar: ")
                + m_inputs.lockReason,
            box),
        1);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), box);
    retry->setObjectName(QStringLiteral("fiscalConfigRetry"));
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_callbacks.retry)
            m_callbacks.retry();
    });
    line->addWidget(retry);
    return box;
}

QWidget* FiscalConfigTab::buildGuide(QWidget* parent) const
{
    QWidget* box = configTintedBox(QStringLiteral("fiscalNacionalGuide"), currentAccent().primary, parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    // The list alone decides the guide's state: empty gives the check mark and "Tudo pronto", one
    // entry or more gives the instructions and a bullet for each.
    const QStringList& missing = m_inputs.status.missingRequirements;
    auto* headline = new QHBoxLayout;
    auto* icon = new QLabel(box);
    icon->setPixmap(iconPixmap(missing.isEmpty() ? u"check_circle" : u"info", currentAccent().primary, 18));
    headline->addWidget(icon, 0, Qt::AlignTop);
    headline->addWidget(makeWrappedLabel(missing.isEmpty()
                                ? QStringLiteral("Tudo pronto para emitir pelo Emissor Nacional.")
                                : QStringLiteral("Emissor Nacional (gratuito, direto na prefeitura). Preencha os dados "
                                                 "abaixo — nós montamos, assinamos e enviamos a nota para você."),
                            box),
        1);
    column->addLayout(headline);
    if (!missing.isEmpty()) {
        column->addWidget(makeWrappedLabel(QStringLiteral("Ainda falta:"), box, "subtitle"));
        for (const QString& requirement : missing)
            column->addWidget(makeWrappedLabel(QStringLiteral("•  ") + requirement, box));
    }
    return box;
}

// Shown while the company is not provisioned. The provider picks between enabling the national
// issuer and creating the company at eNotas, and profileConfigured picks between the hint for this
// step and the hint to save the profile first.
QWidget* FiscalConfigTab::buildCompanyRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("fiscalCompanyRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    const bool nacional = m_inputs.status.provider == u"nacional";
    const bool configured = m_inputs.status.profileConfigured;
    QString hint;
    if (nacional)
        hint = configured
            ? QStringLiteral("Confirme a adesão do município ao Emissor Nacional para habilitar a emissão.")
            : QStringLiteral("Salve o perfil fiscal para habilitar o Emissor Nacional.");
    else
        hint = configured ? QStringLiteral("Crie a empresa no provedor fiscal (eNotas).")
                          : QStringLiteral("Salve o perfil fiscal para criar a empresa.");
    line->addWidget(makeWrappedLabel(hint, row, "muted"), 1);
    // The spinner takes the button's place, so there is nothing left to click while the request
    // travels.
    if (m_creatingEmpresa) {
        line->addWidget(new BusySpinner(20, appColors().sage600, row));
        return row;
    }
    auto* button = new AppCreateButton(
        nacional ? QStringLiteral("Habilitar Emissor Nacional") : QStringLiteral("Criar empresa no eNotas"),
        nacional ? AppIconKind::verified : AppIconKind::addBusiness, AppCreateButtonStyle::tonal, false, row);
    button->setObjectName(QStringLiteral("fiscalCreateEmpresa"));
    // The profile has to be saved first, which is also what the hint says in that case.
    button->setEnabled(configured);
    connect(button, &AppCreateButton::clicked, this, &FiscalConfigTab::createEmpresa);
    line->addWidget(button);
    return row;
}

void FiscalConfigTab::placeUploader()
{
    // The uploader is built again only when what it shows changes: a reload never drops a chosen file.
    const QString key = configUploaderKey(m_inputs);
    if (m_uploader && key == m_uploaderKey)
        return;
    m_uploaderKey = key;
    // Deleting the old uploader takes it out of the slot's layout and drops its file and password,
    // so nothing chosen for one emitter can be sent for another.
    delete m_uploader;
    FiscalCertificateUploader::Inputs inputs;
    inputs.certificate = m_inputs.status.certificate;
    // The same provider and company condition gives "on" or "off" in configUploaderKey, and
    // editable is part of that key too. If the conditions drift apart, the uploader may stay
    // locked or open after the status changed.
    inputs.enabled
        = m_inputs.editable && (m_inputs.status.provider == u"nacional" || m_inputs.status.empresaProvisioned);
    inputs.lockedHint = QStringLiteral("Crie a empresa no eNotas para liberar o envio do certificado.");
    inputs.emissorId = m_inputs.selectedEmissorId;
    inputs.afterUpload = m_callbacks.certificateSent;
    m_uploader = new FiscalCertificateUploader(std::move(inputs), m_uploaderSlot);
    m_uploaderSlot->layout()->addWidget(m_uploader);
}

// Fills the form on the first call, when the profile's key changes, or when the tab first becomes
// editable after a fill made while locked. Any other reload leaves the form as it is, so that
// typed values survive.
void FiscalConfigTab::refillIfAnotherProfile()
{
    const QString key = configProfileKey(m_inputs.settings);
    const bool another = !m_filledFrom || *m_filledFrom != key;
    // The defaults shown while the emitter loaded give way to its saved values once they arrive.
    const bool nowLoaded = m_inputs.editable && !m_filledEditable;
    if (!another && !nowLoaded)
        return;
    m_filledFrom = key;
    // Changes only together with a fill. If a reload of the same profile locks the tab for a
    // while, this stays true, and unlocking does not overwrite what was typed.
    m_filledEditable = m_inputs.editable;
    m_form->fill(m_inputs.settings.profile);
}

void FiscalConfigTab::createEmissor()
{
    if (!m_callbacks.createEmissor || m_creatingEmissor)
        return;
    // Set before rebuildTop, which reads it to disable the new picker's create button.
    m_creatingEmissor = true;
    rebuildTop();
    // Copied into both handlers, so the flag is cleared on success and on failure alike; otherwise
    // one failed creation would keep the button disabled.
    const auto done = [this] {
        m_creatingEmissor = false;
        rebuildTop();
    };
    whileAlive(this, m_callbacks.createEmissor(), done, [done](std::exception_ptr error) {
        done();
        reportUnexpectedError(error);
    });
}

void FiscalConfigTab::createEmpresa()
{
    if (!m_callbacks.createEmpresa || m_creatingEmpresa)
        return;
    // The rebuild that follows shows the spinner because of this flag, and the one in done brings
    // the button back or, if the status has changed meanwhile, leaves the row out.
    m_creatingEmpresa = true;
    rebuildTop();
    const auto done = [this] {
        m_creatingEmpresa = false;
        rebuildTop();
    };
    whileAlive(this, m_callbacks.createEmpresa(), done, [done](std::exception_ptr error) {
        // The row is restored before the error is reported, so the tab is usable again whatever
        // the report does.
        done();
        reportUnexpectedError(error);
    });
}

void FiscalConfigTab::save()
{
    // Checks the state itself and does not rely on the disabled button alone. Without a
    // saveProfile callback nothing is validated either.
    if (m_saving || !m_inputs.editable || !m_callbacks.saveProfile)
        return;
    if (!m_form->validate()) {
        AppNotice::warning(this, QStringLiteral("Faltam campos obrigatórios. Veja o que ficou em vermelho."));
        return;
    }
    // Set only after the validation passed: a refused form must stay unlocked so that the marked
    // fields can be corrected.
    m_saving = true;
    updateSaveButton();
    const auto done = [this] {
        m_saving = false;
        updateSaveButton();
    };
    // The profile is read from the form once, here, already locked by updateSaveButton, so what is
    // sent and what is shown stay the same until done runs.
    whileAlive(this, m_callbacks.saveProfile(m_form->profile()), done, [done](std::exception_ptr error) {
        done();
        reportUnexpectedError(error);
    });
}

// Derives the button, the form's lock and the busy icon from editable and m_saving, so it has to
// run after either changes. While a loaded emitter is being saved, the button is off, the form is
// locked and the icon is busy; while one is loading, the first two hold without the busy icon.
void FiscalConfigTab::updateSaveButton()
{
    m_save->setEnabled(m_inputs.editable && !m_saving);
    // A change typed while the save travels would not be stored, and the form is not filled again after it.
    m_form->setLocked(!m_inputs.editable || m_saving);
    m_saveBusy->setBusy(m_saving);
}

} // namespace oravela

#include "moc_fiscal_config_tab.cpp"
