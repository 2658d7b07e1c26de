/*
 * Builds two sample blocks, a table of charges and a list of room cards, and sets them side by
 * side. In each, fixed rows become JSON records, the data widget takes them, and a search box
 * feeds its text to that widget's filter proxy. Columns and card callbacks find values by record
 * key, so a key renamed in charges() or rooms() must be renamed where it is read as well. Both
 * blocks share the same edit and delete actions.
 */
#include "gallery_data.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_filter_proxy.h"

#include "gallery_section.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela::gallery {

namespace {

// The rows cover awkward cases as well as plain ones: a zero amount, a large one, a long service
// name and accented patient names.
JsonList charges()
{
    struct Charge
    {
        const char* patient;
        const char* service;
        const char* due;
        // Whole cents, so no rounding creeps in: 15000 stands for 150.00 and 1234567 for
        // 12,345.67.
        qint64 cents;
        const char* status;
    };
    const Charge rows[] = {
        { "Ana Souza", "Limpeza de pele", "2027-03-10", 15000, "paid" },
        { "Bruno Lima", "Peeling químico", "2027-03-02", 48000, "overdue" },
        { "Conceição Araújo", "Drenagem linfática", "2027-03-15", 12050, "pending" },
        { "Diego Rocha", "Botox", "2027-02-27", 189990, "paid" },
        { "Érica Nunes", "Consulta de retorno", "2027-03-20", 0, "canceled" },
        { "Fábio Gomes", "Pacote de 10 sessões de fisioterapia com avaliação", "2027-03-11", 1234567, "pending" },
    };
    JsonList records;
    for (const Charge& row : rows) {
        // The size is read before the append, so ids run from 1 without gaps.
        records.append(QJsonObject { { QStringLiteral("id"), records.size() + 1 },
            { QStringLiteral("patient_name"), QString::fromUtf8(row.patient) },
            { QStringLiteral("service"), QString::fromUtf8(row.service) },
            { QStringLiteral("due_date"), QString::fromLatin1(row.due) }, { QStringLiteral("amount_cents"), row.cents },
            { QStringLiteral("status"), QString::fromLatin1(row.status) } });
    }
    return records;
}

// Turns a record's status into its badge. Anything but the three values tested, a missing status
// included, ends up as "Pendente".
DataBadge chargeStatus(const QJsonObject& charge)
{
    const QString status = readText(charge, u"status");
    if (status == u"paid")
        return { QStringLiteral("Pago"), BadgeTone::success };
    if (status == u"overdue")
        return { QStringLiteral("Vencido"), BadgeTone::danger };
    if (status == u"canceled")
        return { QStringLiteral("Cancelado"), BadgeTone::neutral };
    return { QStringLiteral("Pendente"), BadgeTone::gold };
}

QList<RecordAction> editAndDelete()
{
    return { { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") },
        { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
}

// Every change of the text goes straight to the proxy, with no button to press. The box is made
// without a parent; the layout it is added to gives it one. Qt drops the connection when either
// end is destroyed.
QLineEdit* searchBox(const QString& placeholder, JsonRecordFilterProxy* proxy)
{
    auto* box = new QLineEdit;
    box->setPlaceholderText(placeholder);
    QObject::connect(box, &QLineEdit::textChanged, proxy, &JsonRecordFilterProxy::setSearchText);
    return box;
}

QWidget* chargesTable()
{
    auto* table = new DataTable;
    table->setObjectName(QStringLiteral("galleryDataTable"));
    table->setColumns({ DataColumn::text(QStringLiteral("patient_name"), QStringLiteral("Paciente")),
        DataColumn::text(QStringLiteral("service"), QStringLiteral("Procedimento")),
        DataColumn::date(QStringLiteral("due_date"), QStringLiteral("Vencimento")).withWidth(150),
        DataColumn::money(QStringLiteral("amount_cents"), QStringLiteral("Valor")).withWidth(150),
        DataColumn::badges(QStringLiteral("Status"), chargeStatus).withWidth(130),
        DataColumn::actionButtons(editAndDelete()) });
    table->setRecords(charges());
    // Sections count from zero, so 2 is the due date; the columns must be set before this. Dates
    // are stored year first, so even as plain text they sort in date order.
    table->view()->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    // Counts rows as the view shows them, and needs the records in place: an empty table has no
    // row to select.
    table->view()->selectRow(1);
    // The 6 is the number of sample charges, giving 44 + 312 + 2 = 358 pixels; change it along
    // with the rows in charges().
    table->setMinimumHeight(44 + 6 * 52 + 2);
    auto* column = new QVBoxLayout;
    column->addWidget(searchBox(QStringLiteral("Buscar cobrança"), table->proxy()));
    column->addWidget(table);
    return gallerySection(QStringLiteral("Tabela de dados"), column);
}

// One room is inactive and one has no details, so the cards are seen with either pill and with an
// empty second line.
JsonList rooms()
{
    struct Room
    {
        const char* name;
        const char* details;
        const char* icon;
        QRgb color;
        bool active;
    };
    const Room rows[] = {
        { "Consultório 1", "Térreo · 2 lugares", "meeting_room", 0xFF5A7A9B, true },
        { "Sala de estética", "1º andar · maca e vapor de ozônio", "spa", 0xFFB8884D, true },
        { "Laboratório", "Subsolo", "biotech", 0xFF5A8B6C, false },
        { "Sala infantil", "", "child_care", 0xFFC45C4C, true },
    };
    JsonList records;
    for (const Room& row : rows) {
        records.append(QJsonObject { { QStringLiteral("id"), records.size() + 1 },
            { QStringLiteral("name"), QString::fromUtf8(row.name) },
            { QStringLiteral("details"), QString::fromUtf8(row.details) },
            { QStringLiteral("icon"), QString::fromLatin1(row.icon) },
            { QStringLiteral("color"), QColor::fromRgba(row.color).name() },
            { QStringLiteral("active"), row.active } });
    }
    return records;
}

// Describes a card through callbacks that take the record as an argument and capture nothing, so
// one description serves every room.
RecordCardContent roomCard()
{
    RecordCardContent card;
    // The second argument is ignored: the colour comes from the record, so it stays with its room
    // when a search hides others.
    card.circleColor = [](const QJsonObject& room, int) { return QColor(readText(room, u"color")); };
    card.icon = [](const QJsonObject& room) { return readText(room, u"icon"); };
    card.title = [](const QJsonObject& room) { return readText(room, u"name"); };
    card.subtitle = [](const QJsonObject& room) { return readText(room, u"details"); };
    card.pill = [](const QJsonObject& room) {
        // The theme colours are read when the callback runs, not when the card is described.
        return readBool(room, u"active") ? RecordCardPill { QStringLiteral("Ativa"), appColors().success }
                                         : RecordCardPill { QStringLiteral("Inativa"), appColors().inkMuted };
    };
    card.actions = editAndDelete();
    return card;
}

QWidget* roomCards()
{
    auto* cards = new DataCardList(roomCard());
    cards->setObjectName(QStringLiteral("galleryCardList"));
    cards->setFitsContent(true);
    cards->setRecords(rooms());
    auto* column = new QVBoxLayout;
    column->addWidget(searchBox(QStringLiteral("Buscar sala"), cards->proxy()));
    column->addWidget(cards);
    // Takes up the spare height, so the cards stay at the top when the table beside them is
    // taller.
    column->addStretch(1);
    return gallerySection(QStringLiteral("Lista em cartões"), column);
}

} // namespace

// The returned box has no parent, so the caller has to place it in a layout or own it. The two
// blocks become its children through the layout.
QWidget* dataSection()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("galleryDataSection"));
    auto* columns = new QHBoxLayout(box);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(32);
    // Width is shared 3 to 2: a box 1032 pixels wide, less the 32 of spacing, gives 600 and 400 as
    // long as neither side needs more.
    columns->addWidget(chargesTable(), 3);
    columns->addWidget(roomCards(), 2);
    return box;
}

} // namespace oravela::gallery
