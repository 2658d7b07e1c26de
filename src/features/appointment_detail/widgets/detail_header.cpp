/*
 * Draws the patient band by discarding its whole content and building it anew each time
 * showAppointment runs, while the close button and outer layout made in the constructor stay.
 * showAppointment sets m_content first, because buildChips, buildStatusButton and buildPatientMeta
 * use it as the parent of what they make. The patient's record is optional: without it the band
 * holds what the appointment alone can tell, and a later call with the record adds the rest.
 * Clicks on the action chips and the close button leave as signals, whereas the dial button opens
 * its link here. The status also sets m_tint, which paintEvent lays over the background.
 */
#include "features/appointment_detail/widgets/detail_header.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/age_text.h"
#include "core/utils/app_masks.h"
#include "core/utils/phone_call_uri.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/data/patient_link.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/link_or_notice.h"
#include "domain/appointments/appointment_detail_rules.h"
#include "domain/appointments/appointment_status.h"
#include "domain/appointments/waiting_time.h"
#include "features/appointment_detail/agenda_status_chip_view.h"
#include "features/appointment_detail/widgets/waiting_timer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A day as "16 de dez. de 2026": a date alone as it is written, an instant on the clinic's day.
QString detailHeaderDay(const QJsonValue& value)
{
    // The clinic clock is passed in so that an instant near midnight falls on the clinic's day
    // rather than the computer's. A value that gives no day ends as a dash.
    const std::optional<QDate> day = serviceClinicDay(value, readProvider(clinicClockProvider));
    if (!day)
        return QString::fromUtf8("—");
    // The locale is named outright, so the month stays Portuguese on a system set to another
    // language. The quotes keep "de" from being read as format letters.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*day, QStringLiteral("d 'de' MMM 'de' yyyy"));
}

// A small icon before a one-line text; the label keeps `labelName` so the text is found as before.
QWidget* iconText(const QString& icon, const QColor& color, const QString& text, const char* role,
    const char* labelName, QWidget* parent, const char* iconName = "appointmentDetailChipIcon")
{
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* glyph = new QLabel(item);
    glyph->setObjectName(QString::fromLatin1(iconName));
    // The icon's name is kept as a property because the pixmap set below cannot tell which icon it
    // came from.
    glyph->setProperty("icon", icon);
    glyph->setPixmap(iconPixmap(icon, color, 14));
    row->addWidget(glyph);
    auto* label = makeWrappedLabel(text, item, role);
    label->setObjectName(QString::fromLatin1(labelName));
    // Wrapping is turned off again after makeWrappedLabel, which is used here for its text role;
    // the item keeps to one line, and the flow layout moves it whole to the next row.
    label->setWordWrap(false);
    row->addWidget(label);
    return item;
}

// On a narrow dialog the warning keeps one line, cut with "…", rather than wrapping under its icon.
QWidget* noShowWarning(int count, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* glyph = new QLabel(item);
    glyph->setObjectName(QStringLiteral("appointmentDetailChipIcon"));
    glyph->setProperty("icon", QStringLiteral("event_busy"));
    glyph->setPixmap(iconPixmap(u"event_busy", appColors().danger, 14));
    row->addWidget(glyph);
    auto* text = new ElidedLabel(QStringLiteral("Faltou %1 vezes em 6 meses").arg(count), item);
    text->setObjectName(QStringLiteral("appointmentDetailNoShows"));
    text->setColor(appColors().danger);
    // The stretch gives the label all the width left beside the icon, so it is cut when that width
    // runs out.
    row->addWidget(text, 1);
    return item;
}

// One fact of the patient.
QWidget* metaItem(const char* icon, const QString& text, QWidget* parent)
{
    return iconText(QString::fromLatin1(icon), appColors().inkMuted, text, "muted", "appointmentDetailPatientFact",
        parent, "appointmentDetailFactIcon");
}

} // namespace

// Builds the part that outlives every redraw: m_holder with its layout on the left, the close
// button on the right. m_content stays null until the first showAppointment.
DetailHeader::DetailHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appointmentDetailHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    // Made before the close button, so the parts drawn into it again stay ahead of it in the Tab order.
    m_holder = new QWidget(this);
    m_column = new QVBoxLayout(m_holder);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(6);
    row->addWidget(m_holder, 1);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("appointmentDetailClose"));
    connect(close, &QAbstractButton::clicked, this, &DetailHeader::closeRequested);
    row->addWidget(close, 0, Qt::AlignTop);
}

// Replaces the content with one built from the arguments; nothing of the previous appointment is
// carried over. `patient` is empty while the record is not at hand, and then the photo and the
// patient's data are left out.
void DetailHeader::showAppointment(
    const QJsonObject& appointment, const std::optional<QJsonObject>& patient, int recentNoShows, bool offersRecord)
{
    // Deleted at once, not later, so the old and new content never share the layout. On the first
    // call the pointer is null and the delete does nothing.
    delete m_content;
    m_content = new QWidget(m_holder);
    auto* band = new QHBoxLayout(m_content);
    band->setContentsMargins(0, 0, 0, 0);
    band->setSpacing(10);
    const QString patientName = readText(appointment, u"patient_name", QStringLiteral("Agendamento"));
    const int radius = AppBreakpoints::isCompact(this) ? 11 : 16;
    // The name comes from the appointment, so the avatar can be drawn before the patient's record
    // arrives; the photo address is in that record and is empty until then.
    auto* avatar = new PatientAvatar(
        patientName, patient ? readText(*patient, u"photo_url") : QString(), radius, true, m_content);
    avatar->setObjectName(QStringLiteral("appointmentDetailAvatar"));
    band->addWidget(avatar, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    band->addLayout(column, 1);
    auto* name = new PatientLink(patientName, jsonIdAsString(appointment.value(u"patient_id")), {}, m_content);
    name->setObjectName(QStringLiteral("appointmentDetailPatientName"));
    name->setProperty("textRole", "title");
    name->setWordWrap(true);
    column->addWidget(name);
    column->addWidget(buildChips(appointment, recentNoShows, offersRecord));
    const QJsonValue telemedicine = appointment.value(u"telemedicine");
    // The status line needs the fields of an object. buildChips asks less: a value that is neither
    // null nor missing, such as `true`, gives the "Teleconsulta" chip but no line here.
    if (telemedicine.isObject()) {
        auto* line = makeWrappedLabel(
            telemedicineStatusLine(telemedicine.toObject(), readProvider(clinicClockProvider)), m_content, "caption");
        line->setObjectName(QStringLiteral("appointmentDetailTelemedicine"));
        column->addWidget(line);
    }
    if (patient)
        column->addWidget(buildPatientMeta(*patient));
    m_column->addWidget(m_content);
    // Shown now rather than on the next turn of the event loop, so nothing is drawn half built.
    m_content->show();
    // Newly made widgets join the end of the window's Tab chain, behind the close button, so this
    // has to run after all of them exist.
    keepTabStopsInPlace(m_holder);
    // The tint follows the same status the chip shows. It is a plain field that Qt does not watch,
    // hence the update() to ask for a repaint.
    m_tint = QColor(agendaStatusColor(appointmentStatusOf(appointment)));
    update();
}

// Lays the chips out in a fixed order that wraps on narrow widths: patient actions, status,
// waiting time, no-shows, video call. The status is the one chip that does not depend on a
// condition.
QWidget* DetailHeader::buildChips(const QJsonObject& appointment, int recentNoShows, bool offersRecord)
{
    auto* chips = new QWidget(m_content);
    auto* flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // Both patient actions need a linked patient. Without a patient_id, `offersRecord` has no
    // effect and the row begins with the status.
    if (jsonIdAsString(appointment.value(u"patient_id"))) {
        if (offersRecord) {
            auto* record = new AppActionChip(QString::fromUtf8("Prontuário"), AppIconKind::description, {}, chips);
            record->setObjectName(QStringLiteral("appointmentDetailRecordChip"));
            connect(record, &QAbstractButton::clicked, this, &DetailHeader::recordRequested);
            flow->addWidget(record);
        }
        auto* form = new AppActionChip(QStringLiteral("Cadastro"), AppIconKind::edit, {}, chips);
        form->setObjectName(QStringLiteral("appointmentDetailPatientForm"));
        connect(form, &QAbstractButton::clicked, this, &DetailHeader::patientFormRequested);
        flow->addWidget(form);
    }
    flow->addWidget(buildStatusButton(appointment));
    if (readText(appointment, u"status") == u"waiting") {
        const std::optional<QDateTime> since
            = waitingSinceFrom(appointment, readProvider(clinicClockProvider).currentInstant());
        // A waiting appointment whose starting moment cannot be worked out keeps its status chip
        // and gets no timer.
        if (since)
            flow->addWidget(new WaitingTimer(*since, chips));
    }
    // One absence is not worth a warning, and the text's plural "vezes" relies on this limit: a
    // count of 1 shows nothing, 2 shows "Faltou 2 vezes em 6 meses".
    if (recentNoShows >= 2)
        flow->addWidget(noShowWarning(recentNoShows, chips));
    const QJsonValue telemedicine = appointment.value(u"telemedicine");
    if (!telemedicine.isNull() && !telemedicine.isUndefined()) {
        flow->addWidget(iconText(QStringLiteral("videocam"), appColors().inkMuted, QStringLiteral("Teleconsulta"),
            "caption", "appointmentDetailVideoChip", chips));
    }
    return chips;
}

QWidget* DetailHeader::buildStatusButton(const QJsonObject& appointment)
{
    const std::optional<QString> status = appointmentStatusOf(appointment);
    // The agenda's own pill and menu, so the status reads and changes alike in both places.
    auto* chip = new AgendaStatusChip(status, m_content);
    chip->setObjectName(QStringLiteral("appointmentDetailStatus"));
    chip->setChangeable(true);
    chip->setShowArrow(true);
    // An appointment without a status counts as "scheduled", so picking "scheduled" for it is no
    // change and emits nothing.
    const QString current = status.value_or(QStringLiteral("scheduled"));
    // `current` is copied into the handler and stays as it was when the chip was made. It follows
    // the appointment because showAppointment makes a new chip each time.
    connect(chip, &AgendaStatusChip::statusChanged, this, [this, current](const QString& code) {
        if (code != current)
            emit statusPicked(code);
    });
    return chip;
}

// Stacks up to three rows: age and phone, the dial button, then the small facts. Rows and facts
// without data are left out, except for the last visit, so the facts row is never empty.
QWidget* DetailHeader::buildPatientMeta(const QJsonObject& patient)
{
    auto* meta = new QWidget(m_content);
    meta->setObjectName(QStringLiteral("appointmentDetailPatientMeta"));
    auto* column = new QVBoxLayout(meta);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString birth = readText(patient, u"birth_date");
    QStringList first;
    const QString age = formatAge(birth, readProvider(clinicClockProvider).today());
    if (!age.isEmpty())
        first.append(age);
    const QString phone = readText(patient, u"phone");
    // A small window can dial; a wide one shows the number to read.
    const std::optional<QUrl> call = AppBreakpoints::isCompact(this) ? phoneCallUri(phone) : std::nullopt;
    // The number falls back to text whenever there is no link to dial. A wide window shows age and
    // phone joined by a dot; a compact one shows the age and a dial button, or the phone as text
    // if phoneCallUri gives nothing.
    if (!phone.isEmpty() && !call)
        first.append(AppMasks::formatPhone(phone));
    if (!first.isEmpty()) {
        auto* line = makeWrappedLabel(first.join(QString::fromUtf8(" · ")), meta);
        line->setObjectName(QStringLiteral("appointmentDetailPatientFirstLine"));
        column->addWidget(line);
    }
    if (call) {
        auto* dial = makeTextButton(QStringLiteral("Ligar ") + phone, meta);
        dial->setObjectName(QStringLiteral("patient-call"));
        dial->setIcon(themedIcon(u"call", appColors().inkSoft));
        // The link is copied into the handler because `call` is a local that is gone by the time
        // of the click.
        connect(dial, &QPushButton::clicked, this, [this, url = *call] { openUrlOrNotice(this, url); });
        column->addWidget(dial, 0, Qt::AlignLeft);
    }
    auto* facts = new QWidget(meta);
    facts->setObjectName(QStringLiteral("appointmentDetailPatientFacts"));
    auto* flow = new FlowLayout(facts, 12, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    if (!birth.isEmpty())
        flow->addWidget(metaItem("cake", detailHeaderDay(patient.value(u"birth_date")), facts));
    QStringList place;
    // Either part may be missing without leaving a stray slash: "Santos" and "SP" give
    // "Santos/SP", and "SP" alone gives "SP".
    for (const QStringView key : { u"city", u"state" }) {
        const QString part = readText(patient, key).trimmed();
        if (!part.isEmpty())
            place.append(part);
    }
    if (!place.isEmpty())
        flow->addWidget(metaItem("place", place.join(u'/'), facts));
    const QString document = readText(patient, u"document").trimmed();
    if (!document.isEmpty())
        flow->addWidget(metaItem("badge", document, facts));
    const QString insurer = readText(patient, u"insurance_name").trimmed();
    if (!insurer.isEmpty())
        flow->addWidget(metaItem("medical_information", insurer, facts));
    // Two kinds of absence read differently: a null or missing value says "Sem histórico", while a
    // value that is there but yields no day becomes a dash through detailHeaderDay.
    const QJsonValue last = patient.value(u"last_appointment_at");
    flow->addWidget(metaItem("history",
        QString::fromUtf8("Última: ")
            + (last.isNull() || last.isUndefined() ? QString::fromUtf8("Sem histórico") : detailHeaderDay(last)),
        facts));
    column->addWidget(facts);
    return meta;
}

// Children are painted after their parent, so the tint lies behind the text and buttons. The alpha
// of 0.08, about 20 out of 255, goes on a copy and leaves m_tint at full strength.
void DetailHeader::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QColor tint = m_tint;
    tint.setAlphaF(0.08F);
    painter.fillRect(rect(), tint);
}

} // namespace oravela

#include "moc_detail_header.cpp"
