/*
 * Builds the scrolling column of an appointment's facts, an optional insurance block, the editable
 * notes and the execution photos. The constructor lays out fixed places once; showAppointment and
 * showPhotos then throw away and rebuild only what sits inside their own place, so the notes
 * editor and the insurance block survive every refresh. The facts are drawn from the appointment's
 * JSON together with the member list kept from construction, which supplies the professional's
 * name and avatar. Nothing is saved or fetched for the notes here: losing focus emits notesLeft,
 * and the owner reads notesText and drives setSaving.
 */
#include "features/appointment_detail/widgets/detail_general_tab.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "domain/appointments/appointment_detail_rules.h"
#include "domain/appointments/appointment_status.h"
#include "domain/appointments/service_instants.h"
#include "features/appointment_detail/appointment_insurance_slot.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Plain text format keeps any markup in a name or a room visible as typed instead of rendering it.
// Without a role the textRole property stays unset.
QLabel* generalLabel(const QString& text, QWidget* parent, const char* role = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (role)
        label->setProperty("textRole", QString::fromLatin1(role));
    return label;
}

// A label over its value; an empty value reads "—".
// The small icon before each fact of the appointment, by its label.
QString generalRowIcon(const QString& label)
{
    // Keyed by the exact label shown on screen, so rewording a label in buildDetails needs the
    // same change here; a label with no entry yields an empty icon name.
    static const QHash<QString, QString> icons {
        { QStringLiteral("Data"), QStringLiteral("calendar_today") },
        { QString::fromUtf8("Horário"), QStringLiteral("schedule") },
        { QStringLiteral("Procedimento"), QStringLiteral("medical_services") },
        { QString::fromUtf8("Duração"), QStringLiteral("timer") },
        { QStringLiteral("Profissional"), QStringLiteral("person") },
        { QStringLiteral("Sala"), QStringLiteral("meeting_room") },
        { QString::fromUtf8("Clínica"), QStringLiteral("domain") },
        { QStringLiteral("Agendado por"), QStringLiteral("edit_calendar") },
        { QString::fromUtf8("Convênio"), QStringLiteral("shield") },
    };
    return icons.value(label);
}

// A fact of the appointment: its icon, the label above, the value (a text, or a widget such as a member's
// avatar and name) below.
QWidget* generalRowWith(const QString& label, QWidget* value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("appointmentDetailRowIcon"));
    icon->setProperty("icon", generalRowIcon(label));
    icon->setPixmap(iconPixmap(generalRowIcon(label), appColors().inkMuted, 16));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(generalLabel(label, row, "caption"));
    // The caller built the value under another parent; moving it into the row ties its lifetime to
    // the row's.
    value->setParent(row);
    column->addWidget(value);
    line->addLayout(column, 1);
    return row;
}

// The value label gets an object name only when one is passed, as the room row does without.
QWidget* generalRow(const QString& label, const QString& value, QWidget* parent, const QString& name = {})
{
    auto* shown = generalLabel(value.isEmpty() ? QString::fromUtf8("—") : value, parent);
    if (!name.isEmpty())
        shown->setObjectName(name);
    return generalRowWith(label, shown, parent);
}

// The professional with their avatar when the team knows them by that name.
QWidget* professionalValue(const JsonList& members, const QString& professional, QWidget* parent)
{
    // The name shown comes from this lookup, while the avatar below is matched on the raw
    // professional text. Only a blank display name gives the dash.
    const QString name = professionalDisplayName(members, professional);
    if (name.trimmed().isEmpty())
        return generalLabel(QString::fromUtf8("—"), parent);
    QString avatar;
    // Names are compared trimmed but case-sensitively. The loop does not stop at a match, so with
    // two members of the same name the later one's avatar is used; with no match the avatar stays
    // empty and the row still shows the name.
    for (const QJsonObject& member : members)
        if (readText(member, u"name").trimmed() == professional.trimmed())
            avatar = readText(member, u"avatar_url");
    auto* row = new MemberAvatarRow(name, avatar, 20, parent);
    row->setObjectName(QStringLiteral("appointmentDetailProfessional"));
    return row;
}

// One photo of the execution, 72 px, cropped evenly to fill its square; a click shows it large.
RemoteImageThumbnail* generalThumbnail(const QUrl& url, QWidget* parent)
{
    // The click is connected in showPhotos, which knows the photo's position among the others.
    auto* thumb = new RemoteImageThumbnail(url, 72, parent);
    thumb->setObjectName(QStringLiteral("appointmentDetailPhoto"));
    thumb->setToolTip(QStringLiteral("Ampliar foto"));
    thumb->setAccessibleName(QStringLiteral("Ampliar foto"));
    return thumb;
}

} // namespace

// The order of the addWidget calls is the order on screen: facts, insurance, notes, photos. The
// members are taken once here, so later changes to the team do not reach this tab.
DetailGeneralTab::DetailGeneralTab(JsonList members, QWidget* parent)
    : QWidget(parent)
    , m_members(std::move(members))
{
    setObjectName(QStringLiteral("appointmentDetailGeneral"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    // The facts and the photos are drawn again into places made now, so their buttons keep their turn in
    // the Tab order around the notes.
    m_detailsPlace = placeHolder();
    m_column->addWidget(m_detailsPlace);
    // The insurance block outlives the facts redrawn above it, so a load under way is not lost.
    if (const AppointmentInsuranceSlot& insurance = readProvider(appointmentInsuranceSlotProvider); insurance.create)
        m_insurance = insurance.create();
    // The slot may provide no block; then buildDetails shows the insurer as an ordinary row
    // instead.
    if (m_insurance.widget)
        m_column->addWidget(m_insurance.widget);
    m_column->addWidget(buildNotes());
    m_photosPlace = placeHolder();
    // Stays hidden until showPhotos gets a list that is not empty.
    m_photosPlace->hide();
    m_column->addWidget(m_photosPlace);
    // Takes the spare height, so the sections stay packed at the top.
    m_column->addStretch(1);
}

// An empty widget with a margin-free layout, which showAppointment or showPhotos later fills
// through layout(). It keeps its position in the column while its content is replaced.
QWidget* DetailGeneralTab::placeHolder()
{
    auto* place = new QWidget(this);
    auto* column = new QVBoxLayout(place);
    column->setContentsMargins(0, 0, 0, 0);
    return place;
}

// Creates m_notes and m_saving, so it must run in the constructor before notesText, setNotesText
// or setSaving can be used.
QWidget* DetailGeneralTab::buildNotes()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(generalLabel(QString::fromUtf8("Observações"), box, "sectionTitle"));
    m_saving = new BusySpinner(14, palette().color(QPalette::Highlight), box);
    m_saving->setObjectName(QStringLiteral("appointmentDetailNotesSaving"));
    m_saving->hide();
    title->addWidget(m_saving);
    title->addStretch(1);
    column->addLayout(title);
    m_notes = new QPlainTextEdit(box);
    m_notes->setObjectName(QStringLiteral("appointmentDetailNotes"));
    m_notes->setPlaceholderText(QString::fromUtf8("Adicione observações sobre este agendamento..."));
    // Tab moves on to the next control instead of typing a tab character, and so also counts as
    // leaving the notes.
    m_notes->setTabChangesFocus(true);
    // Height follows the font, between three and five lines: at a line spacing of 17 px that is 67
    // to 101 px. Longer notes scroll inside the editor.
    const int line = m_notes->fontMetrics().lineSpacing();
    m_notes->setMinimumHeight(line * 3 + 16);
    m_notes->setMaximumHeight(line * 5 + 16);
    // QPlainTextEdit has no signal for losing focus, so the tab watches its events.
    m_notes->installEventFilter(this);
    column->addWidget(m_notes);
    return box;
}

bool DetailGeneralTab::eventFilter(QObject* watched, QEvent* event)
{
    // This fires on every loss of focus, also when the text is unchanged or the user merely
    // switches windows, so a listener has to compare the text itself. The event is still passed
    // on, because the editor needs it for its own cursor handling.
    if (watched == m_notes && event->type() == QEvent::FocusOut)
        emit notesLeft();
    return QWidget::eventFilter(watched, event);
}

QString DetailGeneralTab::notesText() const { return m_notes->toPlainText(); }

void DetailGeneralTab::setNotesText(const QString& text)
{
    // setPlainText resets the cursor and the undo history, so identical text is left alone; a
    // refresh that brings back what was just typed does not disturb the user. Different text
    // replaces the editor's content, including typing not yet saved.
    if (m_notes->toPlainText() != text)
        m_notes->setPlainText(text);
}

void DetailGeneralTab::setSaving(bool saving) { m_saving->setVisible(saving); }

// Redraws all the facts from scratch. The notes are not touched: the owner passes them separately
// through setNotesText.
void DetailGeneralTab::showAppointment(const QJsonObject& appointment)
{
    // Deleted at once rather than later, so the old and the new facts never share the layout.
    delete m_details;
    m_details = buildDetails(appointment);
    // With the insurance block under them, the facts no longer fit the page: it scrolls instead of squeezing them.
    m_details->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_detailsPlace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_detailsPlace->layout()->addWidget(m_details);
    // A child created under a parent already on screen starts hidden.
    m_details->show();
    // Has to follow the rebuild, since widgets made now join the end of the focus chain, behind
    // the notes.
    keepTabStopsInPlace(m_detailsPlace);
    // The insurance block was created once, so it is handed each new appointment rather than being
    // rebuilt.
    if (m_insurance.show)
        m_insurance.show(appointment);
}

// Created under the tab, but the section's layout in buildDetails takes it over, so it disappears
// with the facts. Discarding only emits a signal; the banner goes when showAppointment is next
// called without has_execution_draft.
QWidget* DetailGeneralTab::buildDraftBanner()
{
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("appointmentDetailDraftBanner"));
    // The selector names this one frame, so the background and rounding do not spread to the
    // labels and the button inside it.
    banner->setStyleSheet(
        QStringLiteral("#appointmentDetailDraftBanner { background: rgba(217, 119, 6, 0.10); border-radius: 8px; }"));
    auto* row = new QHBoxLayout(banner);
    auto* mark = new QLabel(banner);
    mark->setObjectName(QStringLiteral("appointmentDetailDraftMark"));
    mark->setPixmap(iconPixmap(u"notes", QColor(0xb4, 0x53, 0x09), 20));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    row->addLayout(column, 1);
    auto* title = generalLabel(QString::fromUtf8("Execução começada e não concluída"), banner);
    title->setStyleSheet(QStringLiteral("color: #b45309; font-weight: 600;"));
    column->addWidget(title);
    column->addWidget(generalLabel(QString::fromUtf8("A triagem e a evolução escritas aqui só entram no prontuário "
                                                     "quando você concluir a execução."),
        banner));
    auto* discard = makeTextButton(QString::fromUtf8("Descartar o que foi escrito"), banner);
    discard->setObjectName(QStringLiteral("appointmentDetailDiscardDraft"));
    discard->setIcon(themedIcon(u"delete", currentAccent().primary));
    connect(discard, &QPushButton::clicked, this, &DetailGeneralTab::discardDraftRequested);
    column->addWidget(discard, 0, Qt::AlignLeft);
    return banner;
}

// Fills a two-column grid with fixed positions: date and time in row 0, service and duration in
// row 1, the composition button across row 2, professional and room in row 3, clinic and creator
// in row 4, insurer in row 5. A missing optional fact leaves its cell empty and does not shift the
// others.
QWidget* DetailGeneralTab::buildDetails(const QJsonObject& appointment)
{
    auto* section = new QWidget(m_detailsPlace);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (readBool(appointment, u"has_execution_draft"))
        column->addWidget(buildDraftBanner());
    column->addWidget(generalLabel(QString::fromUtf8("Informações do agendamento"), section, "sectionTitle"));
    // Both times go through the clinic's clock and either may be absent. With a start but no end,
    // the date still shows while time and duration read as a dash.
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QDateTime> start = clinicTimeOf(clock, appointment, u"starts_at");
    const std::optional<QDateTime> end = clinicTimeOf(clock, appointment, u"ends_at");
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    // Fixed to Brazilian Portuguese, so the weekday name does not depend on the computer's
    // language.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    grid->addWidget(generalRow(QStringLiteral("Data"),
                        start ? brazil.toString(start->date(), QStringLiteral("ddd, dd/MM/yyyy")) : QString(), section,
                        QStringLiteral("appointmentDetailDate")),
        0, 0);
    // A start of 14:00 and an end of 14:45 read "14:00 – 14:45".
    grid->addWidget(generalRow(QString::fromUtf8("Horário"),
                        start && end ? start->toString(QStringLiteral("HH:mm")) + QString::fromUtf8(" – ")
                                + end->toString(QStringLiteral("HH:mm"))
                                     : QString(),
                        section, QStringLiteral("appointmentDetailTime")),
        0, 1);
    QString service = appointmentServiceLabel(appointment, QString::fromUtf8("—"));
    // A missing key reads as undefined and an explicit null as null; both mean no category is
    // pending. Any other value adds the suffix.
    const QJsonValue pending = appointment.value(u"pending_category_id");
    if (!pending.isNull() && !pending.isUndefined())
        service += QStringLiteral(" (atividade a definir)");
    grid->addWidget(
        generalRow(QStringLiteral("Procedimento"), service, section, QStringLiteral("appointmentDetailService")), 1, 0);
    grid->addWidget(
        generalRow(QString::fromUtf8("Duração"),
            start && end ? QString::number(wholeMinutesBetween(*start, *end)) + QStringLiteral(" min") : QString(),
            section, QStringLiteral("appointmentDetailDuration")),
        1, 1);
    // Asked again with an empty fallback, because the dash used above would make an appointment
    // without a service look as if it had one.
    if (!appointmentServiceLabel(appointment, QString()).isEmpty()) {
        QPushButton* composition = makeOutlinedButton(QString::fromUtf8("Ver composição"), section);
        composition->setObjectName(QStringLiteral("appointment-view-composition"));
        composition->setIcon(themedIcon(u"science", composition->palette().color(QPalette::ButtonText)));
        connect(composition, &QPushButton::clicked, this, &DetailGeneralTab::compositionRequested);
        grid->addWidget(composition, 2, 0, 1, 2, Qt::AlignLeft);
    }
    grid->addWidget(generalRowWith(QStringLiteral("Profissional"),
                        professionalValue(m_members, readText(appointment, u"professional_name"), section), section),
        3, 0);
    grid->addWidget(generalRow(QStringLiteral("Sala"), readText(appointment, u"room"), section), 3, 1);
    // Clinic and creator share this row, and each is left out independently of the other.
    int row = 4;
    if (!readText(appointment, u"unit_name").isEmpty())
        grid->addWidget(generalRow(QString::fromUtf8("Clínica"), readText(appointment, u"unit_name"), section,
                            QStringLiteral("appointmentDetailUnit")),
            row, 0);
    if (const std::optional<QString> creator = createdByLabel(appointment, u"created_by_name", u"created_by_at", clock))
        grid->addWidget(
            generalRow(QStringLiteral("Agendado por"), *creator, section, QStringLiteral("appointmentDetailCreator")),
            row, 1);
    // insurance_name stands in for the insurer's own name. If both are empty, the row below shows
    // the dash.
    const QString insurer = readText(appointment, u"health_insurer_name", readText(appointment, u"insurance_name"));
    const bool insured
        = !appointment.value(u"health_insurer_id").isNull() && !appointment.value(u"health_insurer_id").isUndefined();
    // Shown only when an insurer is set and no insurance block exists, so the insurer is not
    // listed twice.
    if (insured && !m_insurance.widget)
        grid->addWidget(
            generalRow(QString::fromUtf8("Convênio"), insurer, section, QStringLiteral("appointmentDetailInsurer")),
            row + 1, 0);
    column->addLayout(grid);
    return section;
}

void DetailGeneralTab::showPhotos(const JsonList& photos)
{
    delete m_photos;
    // Cleared because the early return below leaves nothing in its place; a stale pointer would be
    // deleted again on the next call.
    m_photos = nullptr;
    // Hiding the whole place also removes its spacing from the column.
    m_photosPlace->setVisible(!photos.isEmpty());
    if (photos.isEmpty())
        return;
    m_photos = new QWidget(m_photosPlace);
    m_photos->setObjectName(QStringLiteral("appointmentDetailPhotos"));
    auto* column = new QVBoxLayout(m_photos);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(generalLabel(QString::fromUtf8("Fotos da execução"), m_photos, "caption"));
    auto* strip = new QWidget(m_photos);
    auto* flow = new FlowLayout(strip, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    QList<ImageViewerItem> items;
    for (const QJsonObject& photo : photos) {
        const QString url = readText(photo, u"url");
        // Entries without a URL are skipped and the numbering counts only those kept: of three
        // photos with the second lacking a URL, the captions are "Foto 1" and "Foto 2".
        if (!url.isEmpty())
            items.append({ QStringLiteral("Foto %1").arg(items.size() + 1), QUrl(url), {} });
    }
    // A second loop, because each click handler captures its own copy of items: the list must be
    // complete first for the viewer to offer every photo. The index matches the thumbnail's place
    // in that same list.
    for (int index = 0; index < items.size(); ++index) {
        RemoteImageThumbnail* thumb = generalThumbnail(items.at(index).url, strip);
        connect(thumb, &QAbstractButton::clicked, this, [this, items, index] { showImageViewer(this, items, index); });
        flow->addWidget(thumb);
    }
    column->addWidget(strip);
    m_photosPlace->layout()->addWidget(m_photos);
    m_photos->show();
    // The new thumbnails need moving back to this place in the Tab order, as the facts do.
    keepTabStopsInPlace(m_photosPlace);
}

} // namespace oravela

#include "moc_detail_general_tab.cpp"
