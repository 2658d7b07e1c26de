/*
 * Builds the form block that edits automatic sending and keeps its own copy of the settings in
 * step with the controls. Each control's change handler writes one value into m_settings and then
 * calls refresh(), which derives visibility, summary and icon from that copy. The two frame
 * validators read the same copy rather than the widgets. The number of linked activities is pulled
 * through a callback and nothing here signals a change to it, so the owner has to call refresh()
 * when it changes.
 */
#include "features/terms_settings/widgets/term_auto_dispatch_fields.h"

#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Maps the known options to select entries and adds the stored value, labelled with itself, when
// no key matches. Options "a" and "b" with stored "c" give three entries; stored "a" or an empty
// value gives two.
QList<AppSelectOption> selectOptions(const QList<TermDispatchOption>& options, const QString& stored)
{
    QList<AppSelectOption> shown;
    bool known = false;
    for (const TermDispatchOption& option : options) {
        shown.append({ option.key, option.label });
        known = known || option.key == stored;
    }
    // A value of a newer version of the service stays selectable and goes back unchanged.
    if (!known && !stored.isEmpty())
        shown.append({ stored, stored });
    return shown;
}

} // namespace

// The order matters: addSelect() needs m_choices and its layout, and the closing refresh() uses
// the widgets built before it. That refresh() also calls linkedActivities before the constructor
// returns, so the callback must not be empty (an empty std::function throws) and whatever it reads
// must be ready.
TermAutoDispatchFields::TermAutoDispatchFields(
    const TermAutoDispatchSettings& settings, std::function<int()> linkedActivities, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_linkedActivities(std::move(linkedActivities))
{
    setObjectName(QStringLiteral("termAutoDispatchFields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_enabled = new AppSwitch(this);
    m_enabled->setObjectName(QStringLiteral("termAutoDispatchSwitch"));
    m_enabled->setChecked(m_settings.enabled);
    column->addWidget(makeSwitchWithTexts(m_enabled, QStringLiteral("Enviar automaticamente para o paciente assinar"),
        QStringLiteral("Quando o paciente tiver agendamento de uma das atividades vinculadas, o sistema manda o "
                       "link deste termo sozinho."),
        this));
    m_choices = new QWidget(this);
    auto* choices = new QVBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(12);
    m_moment = addSelect(QStringLiteral("Quando enviar"), TermAutoDispatchSettings::moments(), m_settings.moment);
    m_dedupe = addSelect(QStringLiteral("Quantas vezes o paciente assina"), TermAutoDispatchSettings::dedupeOptions(),
        m_settings.dedupe);
    m_resend = addSelect(QStringLiteral("Depois de assinado, enviar de novo"),
        TermAutoDispatchSettings::resendOptions(), m_settings.resend);
    m_days = new QLineEdit(m_settings.resendDays ? QString::number(*m_settings.resendDays) : QString(), m_choices);
    m_days->setObjectName(QStringLiteral("termAutoDispatchDays"));
    // Accepts no digits or up to four, so the field can be cleared and typing stops at 9999. Zero
    // passes here and is refused by the frame's validator.
    m_days->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), m_days));
    m_days->setInputMethodHints(Qt::ImhDigitsOnly);
    m_days->setMaximumWidth(240);
    m_daysFrame = new AppFieldFrame(QStringLiteral("Enviar de novo após (dias)"), m_days, m_choices);
    // Days are required only while sending is on and the resend is "days"; otherwise a hidden
    // field could refuse a save. With both set, an empty field or "0" gives the error and "30"
    // passes.
    m_daysFrame->setValidator([this]() -> std::optional<QString> {
        if (!m_settings.enabled || m_settings.resend != u"days")
            return std::nullopt;
        if (!m_settings.resendDays || *m_settings.resendDays <= 0)
            return QStringLiteral("Informe em quantos dias o termo volta a ser enviado.");
        return std::nullopt;
    });
    connect(m_days, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool whole = false;
        // toLongLong() reports failure for empty text, so clearing the field stores no value
        // rather than 0.
        const qint64 days = text.toLongLong(&whole);
        m_settings.resendDays = whole ? std::optional(days) : std::nullopt;
        refresh();
    });
    choices->addWidget(m_daysFrame);
    column->addWidget(m_choices);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("termAutoDispatchSummaryBox"));
    box->setStyleSheet(QStringLiteral("#termAutoDispatchSummaryBox { background: %1; border-radius: 8px; }")
                           .arg(appColors().sage50.name()));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(8);
    m_summaryIcon = new QLabel(box);
    line->addWidget(m_summaryIcon, 0, Qt::AlignTop);
    m_summary = new QLabel(box);
    m_summary->setObjectName(QStringLiteral("termAutoDispatchSummary"));
    // Keeps Qt from guessing rich text, so characters that look like markup are shown as written.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setProperty("textRole", QStringLiteral("small"));
    line->addWidget(m_summary, 1);
    m_summaryFrame = new AppFieldFrame(QString(), box, this);
    m_summaryFrame->setValidator([this] { return activitiesError(); });
    column->addWidget(m_summaryFrame);

    // Connected after setChecked() and after the widgets exist, because refresh() dereferences
    // them.
    connect(m_enabled, &AppSwitch::toggled, this, [this](bool on) {
        m_settings.enabled = on;
        refresh();
    });
    refresh();
}

// One handler serves the three selects and tells them apart by comparing the field with the
// members when the signal arrives, after the constructor has assigned them. The last branch takes
// whatever is not moment or dedupe, so a fourth select needs its own branch. `options` must not be
// empty, since its first key is the fallback.
AppSelectField* TermAutoDispatchFields::addSelect(
    const QString& label, const QList<TermDispatchOption>& options, const QString& value)
{
    auto* field = new AppSelectField(label, m_choices);
    field->setOptions(selectOptions(options, value));
    field->setValue(value);
    const QString fallback = options.first().key;
    connect(field, &AppSelectField::valueChanged, this, [this, field, fallback](const QVariant& chosen) {
        // A cleared choice is stored as the first option's key, so the settings do not receive an
        // empty key from here.
        const QString key = chosen.toString().isEmpty() ? fallback : chosen.toString();
        if (field == m_moment)
            m_settings.moment = key;
        else if (field == m_dedupe)
            m_settings.dedupe = key;
        else
            m_settings.resend = key;
        refresh();
    });
    m_choices->layout()->addWidget(field);
    return field;
}

std::optional<QString> TermAutoDispatchFields::activitiesError() const
{
    if (m_settings.enabled && m_linkedActivities() == 0)
        return QStringLiteral("Vincule ao menos uma atividade ou desligue o envio automático.");
    return std::nullopt;
}

// Only reads m_settings, so values hidden by switching off are kept and return when it is switched
// on again. The days frame is a child of m_choices: with sending off and resend "days" it stays
// hidden along with its parent.
void TermAutoDispatchFields::refresh()
{
    m_choices->setVisible(m_settings.enabled);
    m_daysFrame->setVisible(m_settings.resend == u"days");
    m_summary->setText(m_settings.summary(m_linkedActivities()));
    m_summaryIcon->setPixmap(
        themedIcon(m_settings.enabled ? u"send" : u"info", appColors().sage600).pixmap(QSize(18, 18)));
    // Shown once a save asked; it goes as soon as the sending is off or an activity is linked.
    if (!m_summaryFrame->errorText().isEmpty() && !activitiesError())
        m_summaryFrame->setErrorText(QString());
}

} // namespace oravela

#include "moc_term_auto_dispatch_fields.cpp"
