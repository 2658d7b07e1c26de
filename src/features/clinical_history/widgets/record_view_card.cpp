/*
 * Builds a card that shows one history entry, with the header and the buttons fixed and the body
 * scrolling between them. Everything is built once in the constructor from the card's own copy of
 * the entry, so another entry needs another card. The buttons hand their work to the shared
 * take-out functions, and closing is only signalled to the owner.
 */
#include "features/clinical_history/widgets/record_view_card.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/record_attachment_dots.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/page/page_header.h"
#include "features/clinical_history/widgets/record_detail_body.h"
#include "features/clinical_history/widgets/record_meta_line.h"
#include "features/clinical_history/widgets/record_take_out.h"
#include "features/clinical_history/widgets/record_view_actions.h"
#include "features/medical_records/medical_record_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

RecordViewCard::RecordViewCard(HistoryEntry entry, MedicalRecordPanelContext record, QWidget* parent)
    : QFrame(parent)
    , m_entry(std::move(entry))
    , m_record(record)
{
    setObjectName(QStringLiteral("recordViewCard"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    // Read from m_entry, as the parameter has already been moved from.
    const QString title = readText(m_entry.record, u"title");
    auto* header = new PageHeader(title.isEmpty() ? QStringLiteral("Registro") : title, this);
    header->setObjectName(QStringLiteral("recordCardHeader"));
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar e voltar à nova anotação"), header);
    close->setObjectName(QStringLiteral("recordCardClose"));
    // The card does not hide or delete itself; whoever listens to closeRequested decides what
    // happens to it.
    connect(close, &AppIconButton::clicked, this, &RecordViewCard::closeRequested);
    header->setActions({ close });
    column->addWidget(header);
    QLabel* meta = makeRecordMetaText(m_entry.record, this);
    meta->setObjectName(QStringLiteral("recordCardMeta"));
    column->addWidget(meta);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("recordCardBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new RecordDetailBody(m_entry.record, scroll));
    // The stretch gives the spare height to the body, so a long entry scrolls while the header and
    // the buttons stay in view.
    column->addWidget(scroll, 1);
    // The divider comes with the attachments, so an entry without files shows no empty strip.
    if (!readList(m_entry.record, u"attachments").isEmpty()) {
        column->addWidget(new DividerLine(this));
        column->addWidget(buildAttachments());
    }
    MedicalRecordState* state = m_record.state;
    std::function<void()> whatsApp;
    // An empty function makes RecordViewActions leave WhatsApp out. The patient is checked here
    // once, when the card is built.
    if (canWhatsAppRecordPatient(state->patient()))
        whatsApp = [this, state] { openRecordWhatsApp(this, m_entry, *state); };
    // The lambdas capture the card itself. This is sound because the row is its child and the
    // connections end with the row. Exporting goes on after the click returns, so it gets a
    // guarded pointer to the card.
    column->addWidget(new RecordViewActions([this] { copyRecordContent(this, m_entry); },
        [this, state] { exportRecordOfferingSending(QPointer<QWidget>(this), m_entry, state); }, std::move(whatsApp),
        this));
}

QWidget* RecordViewCard::buildAttachments()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("recordCardAttachments"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(box);
    icon->setPixmap(appIconPixmap(AppIconKind::attachFile, appColors().sage600, 18));
    row->addWidget(icon);
    row->addWidget(new RecordAttachmentDots(readList(m_entry.record, u"attachments"), 3, box));
    row->addStretch();
    return box;
}

} // namespace oravela

#include "moc_record_view_card.cpp"
