// The AI invoice import as a manager uses it: the demo invoice read from a file, its lines checked and
// completed, and the approval that posts every line once even when the service refuses one on the way.

#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/stock_barcode_prompt.h"
#include "features/stock/stock_date_field.h"
#include "features/stock/widgets/stock_ai_import_dialog.h"
#include "features/stock/widgets/stock_ai_import_line_card.h"
#include "features/stock/widgets/stock_item_form_dialog.h"

#include "chosen_file_picker.h"
#include "cut_texts.h"
#include "fake_service.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCompleter>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the import dialog through the real stock page, with a file picker that hands back listed
// paths and a fake service that records the requests it receives. A test lists its files, opens
// the import, attaches them, works on the line cards by tab, and approves through a separate check
// window that asks for a reason. Assertions then compare what the dialog shows with the bodies and
// headers the service recorded. The picker list, the recorded requests and the switches in the
// demo store are state shared within one test, so switches, faults and queued answers are set
// before the click that meets them.
class StockAiImportDialogTest : public StockScreenTest
{
protected:
    void SetUp() override
    {
        // The override is a factory that reads m_paths through the fixture when the picker is
        // built, so no file has to exist yet at set-up.
        StockScreenTest::SetUp();
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(m_paths));
        });
    }

    // Replaces the list rather than adding to it, and writes a real file for each name. The
    // content is only `size` times the letter n, 64 bytes by default, so the invoice the tests see
    // comes from the service's answer and not from the file. A failed ASSERT here leaves choose()
    // alone; the calling test carries on.
    void choose(std::initializer_list<const char*> names, qsizetype size = 64)
    {
        m_paths.clear();
        for (const char* name : names) {
            const QString path = m_dir.filePath(QString::fromUtf8(name));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size, 'n'));
            m_paths.append(path);
        }
    }

    // Returns null when the dialog does not show in time. The checks inside are EXPECT because
    // ASSERT cannot be used in a function that returns a value, so callers assert on the pointer.
    StockAiImportDialog* openImport(StockScreen* screen)
    {
        EXPECT_TRUE(click(screen, "Davidadudo por IA"));
        StockAiImportDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockAiImportDialog>()) != nullptr; }));
        return dialog;
    }

    // The stock page's import over the demo invoice's XML, at its review.
    StockAiImportDialog* readDemoInvoice()
    {
        StockAiImportDialog* dialog = openImport(open());
        if (!dialog)
            return nullptr;
        // The files are listed before the attach button is clicked, since that click is what asks
        // the picker for them.
        choose({ "nota.xml" });
        EXPECT_TRUE(click(dialog, "Anexar arquivo"));
        EXPECT_TRUE(waitUntil([&] { return dialog->step() == StockAiImportDialog::Step::review; }));
        // Null also when the dialog opened but did not reach its review, so one
        // ASSERT_TRUE(dialog) in a test covers both failures.
        return dialog->step() == StockAiImportDialog::Step::review ? dialog : nullptr;
    }

    // Finds a card by the name printed on the invoice. The card itself is matched by key, through
    // the import's lines, so the lookup still works after the line has been linked to an item with
    // another name. Null when the line was deleted or has no card.
    static StockAiImportLineCard* card(StockAiImportDialog* dialog, const QString& readName)
    {
        for (StockAiImportLineCard* candidate : dialog->cards()) {
            if (dialog->import().lines().empty())
                break;
            for (const StockAiImportLine& line : dialog->import().lines()) {
                if (line.key == candidate->key() && line.readName == readName)
                    return candidate;
            }
        }
        return nullptr;
    }

    // The bodies sent to `path`, each "{…}" in it standing for one path segment.
    QList<QJsonObject> bodiesOf(const char* verb, QString path)
    {
        // Turns "/v1/suppliers/{id}/purchases" into "/v1/suppliers/[^/]+/purchases". The pattern
        // is anchored at both ends, so asking for "/v1/suppliers" counts registrations only and
        // not the purchases or attachments below it. Placeholders must be lower-case letters, and
        // the rest of the path is read as a regular expression too.
        path.replace(QRegularExpression(QStringLiteral("\\{[a-z]+\\}")), QStringLiteral("[^/]+"));
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(path));
        QList<QJsonObject> bodies;
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == verb && pattern.match(request.path).hasMatch())
                bodies.append(request.json().toObject());
        }
        return bodies;
    }

    // Sets a switch in the demo service's store, so it holds for every later movement of that item
    // until it is set again. The approval test calls it a second time with a null string, after
    // which the same item is accepted.
    void refuseMovementsOf(const QString& itemId)
    {
        devService().store().update(
            QStringLiteral("stock_demo_switches"), QStringLiteral("movements"), { { "refuse_item_id", itemId } });
    }

    // The check before approval, once it shows (null when it does not).
    static QWidget* openCheck(StockAiImportDialog* dialog)
    {
        if (!click(dialog, "Aprovado"))
            return nullptr;
        // The check is a window of its own, so it is looked for among the top-level widgets and
        // not among the dialog's children. The wait's result is not used: on a timeout the pointer
        // is simply still null, and the caller asserts on it.
        QWidget* check = nullptr;
        waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == u"stockAiImportCheck" && widget->isVisible())
                    check = widget;
            }
            return check != nullptr;
        });
        return check;
    }

    // Confirms the check before approval with `reason`, as typed; its close button first answers no.
    void approveWithReason(StockAiImportDialog* dialog, const QString& reason)
    {
        // Counted before the check opens, because on a second approval the service already holds
        // movements from the first. Closing the check must leave this number as it was.
        const qsizetype sent = bodiesOf("POST", "/v1/stock/movements").size();
        // A QPointer, because closing the window may destroy it. The wait below accepts either
        // outcome, gone or merely hidden, without touching a deleted widget.
        QPointer<QWidget> closed = openCheck(dialog);
        ASSERT_TRUE(closed);
        AppDialogTitle* title = closed->findChild<AppDialogTitle*>();
        ASSERT_TRUE(title && title->closeButton() && title->closeButton()->isVisible()) << "the check has its close";
        QTest::mouseClick(title->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !closed || !closed->isVisible(); }));
        EXPECT_FALSE(dialog->isApproving());
        EXPECT_EQ(bodiesOf("POST", "/v1/stock/movements").size(), sent) << "closed, the check answers no";
        // Opened a second time, since the first one was closed with a no. From here on the helper
        // needs lines whose sum differs from the invoice's value: it expects the button to be
        // disabled until a reason is typed, and would fail on an invoice that adds up.
        QWidget* check = openCheck(dialog);
        ASSERT_TRUE(check);
        EXPECT_TRUE(shows(check, "Confira antes de lançar"));
        QPushButton* go = check->findChild<QPushButton*>("stockAiImportGo");
        ASSERT_TRUE(go);
        EXPECT_FALSE(go->isEnabled()) << "the value differs: a reason first";
        type(check->findChild<QLineEdit*>("stockAiImportReason"), reason);
        EXPECT_TRUE(go->isEnabled());
        // A button not yet laid out has no area for the click to land in.
        ASSERT_TRUE(waitUntil([&] { return go->isVisible() && !go->size().isEmpty(); }));
        // The helper ends with the click and does not wait for the approval. Callers wait for the
        // notice or the closed dialog they expect.
        settleLayouts();
        QTest::mouseClick(go, Qt::LeftButton);
    }

    // Removed with its files when the fixture is destroyed, so the chosen paths stay readable for
    // the whole test.
    QTemporaryDir m_dir;
    // Kept in the order the names were given to choose(), which is the order the upload is later
    // checked against.
    QStringList m_paths;
};

} // namespace

// Three attempts in a row: a mix of photo and PDF is turned down with a notice, two photos are
// turned down by the user, and the same two photos are then sent to a scan that fails. The single
// request counted at the end belongs to the third attempt.
TEST_F(StockAiImportDialogTest, SeveralFilesAreCheckedBeforeAnythingIsSent)
{
    StockScreen* screen = open();
    StockAiImportDialog* dialog = openImport(screen);
    ASSERT_TRUE(dialog);
    // The note under the button shows every line it takes.
    const auto* note = dialog->findChild<QLabel*>(QStringLiteral("stockAiImportOneAtATime"));
    ASSERT_NE(note, nullptr);
    // The label wraps, so its full height depends on its width. Comparing the two catches a layout
    // that gives the note fewer lines than its text needs, and it is polled because the layout may
    // settle late.
    EXPECT_TRUE(waitUntil([note] { return note->height() >= note->heightForWidth(note->width()); }));
    grabToPng(dialog, QStringLiteral("stock_ai_import_intro"));
    // The upper-case extension is part of the case: "nota.PDF" has to be recognised as a PDF for
    // this notice to appear.
    choose({ "folha1.jpg", "nota.PDF" });
    ASSERT_TRUE(click(dialog, "Anexar arquivo"));
    EXPECT_TRUE(waitUntil([&] {
        return noticesOn(*dialog).contains(u"Várias folhas só por foto (PNG, JPG ou WEBP). PDF e XML vão um por vez.");
    }));
    choose({ "foto.JPG", "folha2.jpeg" });
    // The answer is queued before the click, so the question finds it waiting. Once nothing is
    // pending under the key, the question has been asked and answered, and the step can be judged.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(dialog, "Anexar arquivo"));
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_EQ(dialog->step(), StockAiImportDialog::Step::intro) << "\"Escolher de novo\" leaves the intro";
    // Covers both attempts so far, the mixed files and the declined photos.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/stock/scan-invoice").empty());

    // With this switch the scan is requested but fails, which lets the test read the upload and
    // also see the dialog come back from a failed reading.
    devService().store().update(
        QStringLiteral("stock_demo_switches"), QStringLiteral("invoice_scan"), { { "fail_scan", true } });
    // No new choose(): the same two photos are still listed. No answer is queued this time either,
    // so the real question window opens and has to be clicked.
    ASSERT_TRUE(click(dialog, "Anexar arquivo"));
    // The question itself, answered through the button automation finds by its name.
    QPushButton* same = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->objectName() == u"confirmDialog")
                same = top->findChild<QPushButton*>(QStringLiteral("davidadudo-mesma-nota"));
        }
        return same && same->isVisible();
    }));
    EXPECT_EQ(same->text(), u"São da mesma nota");
    EXPECT_TRUE(shows(same->window(),
        QStringLiteral("Você escolheu 2 fotos. Elas precisam ser as folhas da MESMA nota (folha 1, folha 2...). Para "
                       "outra compra, faça uma nova leitura depois desta.")));
    QTest::mouseClick(same, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(u"Não conseguimos ler esta nota agora."); }));
    EXPECT_EQ(dialog->step(), StockAiImportDialog::Step::intro) << "a failed reading goes back to the intro";
    const std::vector<RecordedRequest> sent = service().requestsTo("POST", "/v1/stock/scan-invoice");
    ASSERT_EQ(sent.size(), 1u);
    // The boundary between the parts is carried in the content-type header, so the body can only
    // be split with both.
    const QList<RecordedPart> parts = parseMultipart(sent[0].header("content-type"), sent[0].body);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, u"files[]");
    EXPECT_EQ(parts[0].fileName, u"foto.JPG") << "the pages in the order chosen";
    EXPECT_EQ(parts[1].fileName, u"folha2.jpeg");
}

// Follows one invoice of four lines through two approvals. The first has one item refused by the
// service and must post the other three; the second must send only what is still owed, and then
// the purchase and the attachment. Request counts are cumulative, so later numbers include the
// first approval.
TEST_F(StockAiImportDialogTest, TheDemoInvoiceGoesIntoStockOnceAfterOneLineFailed)
{
    StockAiImportDialog* dialog = readDemoInvoice();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, "Prime Odonto Distribuidora · NF 4471 · lido do XML da nota"));
    EXPECT_TRUE(button(dialog, "Reconhecidos (3)"));
    EXPECT_TRUE(button(dialog, "Não reconhecidos (1)"));
    // The similar names first, each group under a dot of its colour, its title and its muted description.
    QStringList groups;
    for (QWidget* group : dialog->findChildren<QWidget*>(QStringLiteral("stockAiImportGroup"))) {
        if (!group->isVisible())
            continue;
        groups.append(shownTexts(group).join(u" | "));
        const auto* dot = group->findChild<QWidget*>(QStringLiteral("stockAiImportGroupDot"));
        EXPECT_TRUE(dot && dot->size() == QSize(8, 8));
        // The last label in a group is its description; the text role is what makes it muted.
        EXPECT_EQ(group->findChildren<QLabel*>().back()->property("textRole").toString(), u"caption");
    }
    EXPECT_EQ(groups,
        (QStringList { "Nomes parecidos (1) | O nome na nota é próximo, mas não idêntico. Confira e confirme item por "
                       "item.",
            "Encontrados no estoque (2) | Nome idêntico ou código de barras: é só conferir os números." }));
    // Only the suction tips are ready at this point. The mask has a similar name to confirm, the
    // glove's lot is already in stock and needs a choice, and the brush has no item. Each is
    // settled further down, taking the count from 1 to 4.
    EXPECT_EQ(dialog->footerText()->text(), u"1 item pronto para entrar no estoque.");
    StockAiImportLineCard* sugador = card(dialog, "SUGADOR DESCARTAVEL PCT C/40");
    ASSERT_TRUE(sugador);
    EXPECT_EQ(sugador->factorField()->text(), u"40") << "the factor of the item's last purchase";
    // The invoice has 5 packs and the factor is 40, so 5 x 40 = 200 units enter. At R$ 0,45 a
    // unit, one pack comes to R$ 18,00.
    EXPECT_EQ(sugador->conversionLabel()->text(), u"Entrada no estoque: 200 un a R$ 0,45 por un");
    EXPECT_TRUE(sugador->conversionLabel()->isVisible());
    const auto* factorUnit = sugador->findChild<QLabel*>(QStringLiteral("stockAiImportFactorUnit"));
    ASSERT_TRUE(factorUnit);
    EXPECT_EQ(factorUnit->text(), u"un") << "the stock unit after the factor";
    const struct
    {
        const char* name;
        const char* icon;
    } marks[] = { { "stockAiImportRemove", "delete" }, { "stockAiImportScan", "barcode_scanner" } };
    for (const auto& mark : marks) {
        const auto* button = sugador->findChild<AppIconButton*>(QLatin1String(mark.name));
        ASSERT_TRUE(button) << mark.name;
        EXPECT_EQ(button->iconName(), QLatin1String(mark.icon)) << mark.name;
    }
    {
        // The item picker is named "Item"; inside it, the clear button once an item is chosen, else an arrow.
        QWidget* picker = sugador->itemField();
        const auto* clear = sugador->findChild<AppIconButton*>(QStringLiteral("stockAiImportItemClear"));
        ASSERT_TRUE(clear);
        EXPECT_EQ(clear->parentWidget(), picker);
        EXPECT_EQ(clear->toolTip(), u"Limpar");
        EXPECT_TRUE(shows(picker->parentWidget(), QStringLiteral("Item")));
        // Collects every text that starts like the cost caption, so the comparison fails on a
        // second caption as well as on one that repeats the currency sign.
        QStringList costCaptions;
        for (const QString& shown : shownTexts(sugador)) {
            if (shown.startsWith(u"Valor por unidade"))
                costCaptions.append(shown);
        }
        EXPECT_EQ(costCaptions, QStringList { QStringLiteral("Valor por unidade da NF") })
            << "the field itself shows the R$";
        for (const QLabel* label : sugador->findChildren<QLabel*>()) {
            if (label->text() == u"Valor por unidade da NF")
                EXPECT_FALSE(cutsItsText(label));
        }
    }
    EXPECT_TRUE(shows(dialog, "O lote L2026001 já está no estoque com 9 cx. Lançar de novo soma a quantidade."));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_ai_import_recognized"));
    {
        // The narrow expiry cell shows a whole date, and its hint while empty.
        const QLineEdit* filled
            = card(dialog, "LUVA NITRILICA M CX100")->findChild<StockDateField*>("stockAiImportExpiry")->edit();
        // QLineEdit fills its own style option in a protected method, so the same values are set
        // by hand here. The style then gives the rectangle left for text, and the date's width is
        // compared with that less the text margins and 4 pixels more.
        QStyleOptionFrame option;
        option.initFrom(filled);
        option.rect = filled->contentsRect();
        option.lineWidth = filled->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, filled);
        const QRect contents = filled->style()->subElementRect(QStyle::SE_LineEditContents, &option, filled);
        const int room = contents.width() - filled->textMargins().left() - filled->textMargins().right() - 4;
        EXPECT_LE(filled->fontMetrics().horizontalAdvance(filled->text()), room) << filled->text().toStdString();
        EXPECT_FALSE(cutsItsText(sugador->findChild<StockDateField*>("stockAiImportExpiry")->edit()));
    }

    ASSERT_TRUE(click(card(dialog, "MASCARA TRIPLA C/ ELASTICO CX50"), "Validar"));
    EXPECT_EQ(dialog->footerText()->text(), u"2 itens prontos para entrar no estoque.");
    ASSERT_TRUE(click(card(dialog, "LUVA NITRILICA M CX100"), "Somar ao lote (chegou mais)"));
    EXPECT_EQ(dialog->footerText()->text(), u"3 itens prontos para entrar no estoque.");
    // Retyping passes through intermediate contents, and the line must still count as ready
    // afterwards. The typed 2 is also the quantity that goes into the total and the movement
    // later.
    retype(card(dialog, "LUVA NITRILICA M CX100")->quantityField(), QStringLiteral("2"));
    EXPECT_EQ(dialog->footerText()->text(), u"3 itens prontos para entrar no estoque.") << "typing keeps the count";

    ASSERT_TRUE(click(dialog, "Não reconhecidos (1)"));
    {
        const StockAiImportLineCard* unmatched = card(dialog, "ESCOVA PROFILAXIA CONICA");
        ASSERT_TRUE(unmatched);
        const auto* arrow = unmatched->findChild<QLabel*>(QStringLiteral("stockAiImportItemArrow"));
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->parentWidget(), unmatched->itemField());
        EXPECT_FALSE(unmatched->findChild<AppIconButton*>(QStringLiteral("stockAiImportItemClear")));
    }
    // Registering from the line links the new item to it. The form takes over the quantity of 10
    // read from the invoice, but the line still has to be approved: it is one of the four
    // movements counted below.
    ASSERT_TRUE(click(card(dialog, "ESCOVA PROFILAXIA CONICA"), "Criar novo item"));
    StockItemFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<StockItemFormDialog>({ dialog })) != nullptr; }));
    EXPECT_EQ(form->findChild<QLineEdit*>("stockItemInitialQuantity")->text(), u"10");
    type(form->findChild<QLineEdit*>("stockItemName"), QStringLiteral("Escova de profilaxia"));
    ASSERT_TRUE(chooseOption(form->findChild<AppSelectField*>("stockItemCategory"), QStringLiteral("Descartáveis")));
    ASSERT_TRUE(click(form, "Cadastrar"));
    ASSERT_TRUE(waitUntil([&] { return dialog->footerText()->text() == u"4 itens prontos para entrar no estoque."; }));
    EXPECT_TRUE(waitUntil([&] {
        return noticesOn(*dialog).contains(
            u"Escova de profilaxia cadastrado. Confira a quantidade e aprove para lançar.");
    }));

    // si7 is the item of the suction tips line. The switch is set before the approval so that this
    // line fails while the others go through.
    refuseMovementsOf(QStringLiteral("si7"));
    // Compares rendered pixels, drawing the expected icon at the button's own size and in the
    // accent's onSecondary colour. A change of either icon or tint makes it false, which is also
    // how the spinner is noticed later.
    const auto wears = [&](const char* icon) {
        const QSize size = dialog->primaryButton()->iconSize();
        return dialog->primaryButton()->icon().pixmap(size).toImage()
            == themedIcon(QString::fromLatin1(icon), currentAccent().onSecondary).pixmap(size).toImage();
    };
    EXPECT_TRUE(wears("arrow_forward"));
    ASSERT_TRUE(click(dialog, "Avançar"));
    EXPECT_EQ(dialog->tab(), 3);
    EXPECT_TRUE(wears("check"));
    {
        // On a narrow footer the words go on top and the two buttons split the row below them.
        const int wide = dialog->width();
        // The geometries compared here are relative to the parent, and they are only valid once
        // the layouts have settled after each change of width. The earlier width is put back so
        // that the table and the screenshot below are taken at normal size.
        dialog->setFixedWidth(560);
        settleLayouts();
        auto* cancel = button(dialog, "Cancelar");
        ASSERT_TRUE(cancel);
        EXPECT_LT(dialog->footerText()->geometry().bottom(), cancel->geometry().top());
        EXPECT_NEAR(cancel->width(), dialog->primaryButton()->width(), 1);
        dialog->setFixedWidth(wide);
        settleLayouts();
        EXPECT_LT(dialog->footerText()->geometry().right(), cancel->geometry().left()) << "side by side again";
        EXPECT_GE(dialog->primaryButton()->width(), dialog->primaryButton()->sizeHint().width()) << "not cut";
    }
    EXPECT_TRUE(shows(dialog, "R$ 241,80"));
    EXPECT_TRUE(shows(dialog, "Confira antes de aprovar"));
    {
        const auto* mark = dialog->findChild<QLabel*>(QStringLiteral("stockAiImportWarningsMark"));
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->pixmap().toImage(), iconPixmap(u"warning", QColor(0xC4, 0x5C, 0x4C), 18).toImage())
            << "the warning icon in the box's red";
    }
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_ai_import_summary"));
    {
        // The table: a tinted header, every second row shaded, a rule above each row, names in two lines.
        auto* table = dialog->findChild<QWidget*>(QStringLiteral("stockAiImportTable"));
        ASSERT_TRUE(table);
        const QImage face = table->grab().toImage();
        // Samples one pixel, 3 from the band's left edge and dy below its top. Row 0 is the
        // header, dy 0 hits the rule, and dy 10 the fill. Band positions are widget pixels and the
        // sample is in image pixels, which agree at a pixel ratio of 1.
        const auto colourIn = [&](int row, int dy) {
            auto* band = table->findChild<QWidget*>(QStringLiteral("stockAiImportTableBand%1").arg(row));
            return band ? face.pixelColor(band->geometry().left() + 3, band->geometry().top() + dy) : QColor();
        };
        const int middle = 10;
        EXPECT_NE(colourIn(0, middle), colourIn(1, middle)) << "the header is tinted";
        EXPECT_NE(colourIn(2, middle), colourIn(1, middle)) << "the second row is shaded";
        // Row 3 repeats row 1, so the shading alternates and does not simply start at the second
        // row.
        EXPECT_EQ(colourIn(3, middle), colourIn(1, middle));
        EXPECT_NE(colourIn(1, 0), colourIn(1, middle)) << "a rule above the row";
        QStringList items;
        for (auto* cell : table->findChildren<ElidedLabel*>(QStringLiteral("stockAiImportTableText")))
            items.append(cell->text());
        EXPECT_EQ(items.size(), 8) << "item and stock of the four ready lines";
    }
    {
        // The check's close button answers no: nothing is sent.
        ASSERT_TRUE(click(dialog, "Aprovado"));
        AppDialog* check = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (check = visibleDialog<AppDialog>({ dialog })) != nullptr; }));
        auto* close = check->findChild<AppIconButton*>();
        ASSERT_TRUE(close && close->toolTip() == u"Fechar");
        QTest::mouseClick(close, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return visibleDialog<AppDialog>({ dialog }) == nullptr; }));
        EXPECT_FALSE(dialog->isApproving());
        EXPECT_TRUE(bodiesOf("POST", "/v1/stock/movements").isEmpty());
    }
    {
        // Read when the first line reaches the service: the fake answers too fast for a poll to catch it.
        QObject listening;
        bool spinnerOnArrival = false;
        bool arrived = false;
        QObject::connect(&service(), &FakeService::requestReceived, &listening, [&](const QString& path) {
            if (arrived || path != u"/v1/stock/movements")
                return;
            arrived = true;
            // Taken once, on the first movement only. All three must hold together at that moment:
            // the approval is running, the button is disabled, and its icon is no longer the
            // check.
            spinnerOnArrival = dialog->isApproving() && !dialog->primaryButton()->isEnabled() && !wears("check");
        });
        approveWithReason(dialog, QStringLiteral("Frete na nota"));
        ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(u"Falha ao lançar: Sugador descartável"); }));
        EXPECT_TRUE(arrived && spinnerOnArrival) << "a spinner in the check's place while approving";
    }
    EXPECT_TRUE(wears("check"));
    EXPECT_FALSE(dialog->isApproving());
    QList<QJsonObject> movements = bodiesOf("POST", "/v1/stock/movements");
    // Four requests against three posted lines: the refusal of one item does not stop the lines
    // after it. The purchase is held back until nothing is owed, while the supplier is already
    // registered in this first round.
    ASSERT_EQ(movements.size(), 4) << "every line is tried";
    EXPECT_TRUE(bodiesOf("POST", "/v1/suppliers/{id}/purchases").isEmpty()) << "no purchase after a failure";
    EXPECT_EQ(bodiesOf("POST", "/v1/suppliers").size(), 1) << "the unknown supplier is registered";
    EXPECT_EQ(dialog->import().postedCount(), 3);
    EXPECT_EQ(movements[0].value("item_id"), "si1");
    EXPECT_EQ(movements[0].value("batch_number"), "L2026001") << "added to the lot already in stock";
    // This line needed no conversion, so its note holds the reason alone. The suction tips' note
    // further down has the conversion first and the reason after it.
    EXPECT_EQ(movements[0].value("notes"), "Valor difere da NF. Motivo: Frete na nota");
    EXPECT_EQ(movements[0].value("reason"), "Entrada pela NF 4471 (IA)");

    // Lifts the refusal, so the second approval can finish what the first one left.
    refuseMovementsOf(QString());
    ASSERT_TRUE(click(dialog, "Reconhecidos (3)"));
    // A posted line can no longer be edited, since a changed quantity would not match what is
    // already in the stock. The refused line stays open for correction.
    EXPECT_FALSE(card(dialog, "LUVA NITRILICA M CX100")->quantityField()->isEnabled()) << "a posted line is locked";
    EXPECT_TRUE(card(dialog, "SUGADOR DESCARTAVEL PCT C/40")->quantityField()->isEnabled());
    ASSERT_TRUE(click(dialog, "Avançar"));
    approveWithReason(dialog, QStringLiteral("Frete na nota"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockAiImportDialog>() == nullptr; }));
    // The notice counts all lines of the invoice, although this round sent just one. It is read
    // from the page because the dialog has closed.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"4 itens da nota lançados."); }));

    movements = bodiesOf("POST", "/v1/stock/movements");
    ASSERT_EQ(movements.size(), 5) << "only the line still owed went again";
    EXPECT_EQ(movements[4].value("item_id"), "si7");
    // 200 is in stock units, 5 packs x 40, and the cost beside it is per stock unit too. The
    // factor is sent along as units_per_purchase.
    EXPECT_EQ(movements[4].value("quantity"), 200);
    EXPECT_EQ(movements[4].value("unit_cost"), 0.45);
    EXPECT_EQ(movements[4].value("units_per_purchase"), 40);
    EXPECT_EQ(movements[4].value("notes"),
        "Conversão da compra: 5 unidades da nota x 40 un = 200 un. Valor difere da NF. Motivo: Frete na nota");
    const QList<QJsonObject> purchases = bodiesOf("POST", "/v1/suppliers/{id}/purchases");
    ASSERT_EQ(purchases.size(), 1);
    // 24180 cents is the R$ 241,80 shown in the summary, covering all four lines and not only the
    // one sent in this round.
    EXPECT_EQ(purchases[0].value("amount_cents"), 24180);
    EXPECT_EQ(purchases[0].value("invoice_number"), "4471");
    EXPECT_EQ(purchases[0].value("description"), "Entrada de estoque pela NF 4471 (Davidadudo IA)");
    const QList<QJsonObject> attachments = bodiesOf("POST", "/v1/suppliers/{id}/attachments");
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].value("name"), "NF 4471");
    EXPECT_EQ(bodiesOf("POST", "/v1/suppliers").size(), 1) << "the supplier once";
    EXPECT_EQ(bodiesOf("PUT", "/v1/stock/items/{id}").size(), 1) << "the validated name learnt once";
}

// A line whose answer was lost may be in the stock: it is said as unconfirmed, not as refused, and the next
// approval sends it under the key it had, so the service takes it once.
TEST_F(StockAiImportDialogTest, ALineWhoseAnswerIsLostIsResentUnderItsKey)
{
    StockAiImportDialog* dialog = readDemoInvoice();
    ASSERT_TRUE(dialog);
    // With this choice two lines are ready, the glove and the suction tips. The other two stay
    // undecided, so a full approval sends two movements.
    ASSERT_TRUE(click(card(dialog, "LUVA NITRILICA M CX100"), "Somar ao lote (chegou mais)"));
    ASSERT_TRUE(click(dialog, "Avançar"));
    // The service does the work and then drops the answer, so the dialog cannot tell whether the
    // line was posted. The fault hits the first movement; the second is answered normally and is
    // the one posted line counted below.
    service().injectFault("POST", "/v1/stock/movements", { FakeFault::Kind::dropAfterWork });
    approveWithReason(dialog, QStringLiteral("Frete na nota"));
    // The notices are joined because contains() on a list compares whole entries, while on a
    // string it finds the unconfirmed wording inside a longer notice.
    ASSERT_TRUE(waitUntil([&] {
        return !dialog->isApproving() && noticesOn(*dialog).join(u'|').contains(ErrorTexts::unconfirmed);
    })) << noticesOn(*dialog).join(u'|').toStdString();
    EXPECT_FALSE(noticesOn(*dialog).join(u'|').contains(u"Falha ao lançar")) << "a lost answer is no refusal";
    EXPECT_EQ(dialog->import().postedCount(), 1);
    EXPECT_TRUE(bodiesOf("POST", "/v1/suppliers/{id}/purchases").isEmpty()) << "no purchase while a line is unsure";

    approveWithReason(dialog, QStringLiteral("Frete na nota"));
    ASSERT_TRUE(waitUntil([&] { return visibleDialog<StockAiImportDialog>() == nullptr; }));
    const auto movements = service().requestsTo("POST", "/v1/stock/movements");
    // Two from the first approval and one from the second: the line that was confirmed is not sent
    // again. The third must equal the first in key and body, while the second line has a key of
    // its own.
    ASSERT_EQ(movements.size(), 3u);
    EXPECT_FALSE(movements[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(movements[2].header("Idempotency-Key"), movements[0].header("Idempotency-Key"))
        << "the retry is the same write";
    EXPECT_NE(movements[1].header("Idempotency-Key"), movements[0].header("Idempotency-Key"));
    EXPECT_EQ(movements[2].json(), movements[0].json());
}

// A registration whose answer was lost is said as unsure, and registering again is the same write: the
// service is asked under the first key and no second supplier is made.
TEST_F(StockAiImportDialogTest, ASupplierRegistrationWhoseAnswerIsLostIsResentUnderItsKey)
{
    StockAiImportDialog* dialog = readDemoInvoice();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, "Detalhes"));
    // Dropped after the work is done, so the supplier already exists in the service when the
    // dialog is left without an answer.
    service().injectFault("POST", "/v1/suppliers", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, "Cadastrar fornecedor"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).join(u'|').contains(ErrorTexts::unconfirmed); }))
        << noticesOn(*dialog).join(u'|').toStdString();
    EXPECT_FALSE(noticesOn(*dialog).contains(u"Não foi possível cadastrar o fornecedor."));
    // The button has to be enabled again before the second click, or the click would do nothing.
    // It is looked up on each poll, since it may be missing for a moment.
    ASSERT_TRUE(waitUntil(
        [&] { return button(dialog, "Cadastrar fornecedor") && button(dialog, "Cadastrar fornecedor")->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Cadastrar fornecedor"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Cadastrado como Prime Odonto Distribuidora."); }));
    const auto registrations = service().requestsTo("POST", "/v1/suppliers");
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_FALSE(registrations[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(registrations[1].header("Idempotency-Key"), registrations[0].header("Idempotency-Key"));
}

// A code saved on the line's item whose answer was lost is said as unsure, not as a failed search.
TEST_F(StockAiImportDialogTest, ACodeSaveWhoseAnswerIsLostIsToldAsUnconfirmed)
{
    StockAiImportDialog* dialog = readDemoInvoice();
    ASSERT_TRUE(dialog);
    // An empty search result means no other item owns the code, so the dialog goes on to save it
    // on the line's own item. That save, to si7, is the request whose answer gets lost.
    service().replace("GET", "/v1/stock/items", FakeAnswer::json(QJsonObject { { "items", QJsonArray {} } }));
    service().injectFault("PUT", "/v1/stock/items/si7", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(stockBarcodePromptKey, QStringLiteral("7890000000077"));
    ASSERT_TRUE(
        clickTip(card(dialog, "SUGADOR DESCARTAVEL PCT C/40"), "Ler código de barras (vale para todo o lote do item)"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).join(u'|').contains(ErrorTexts::unconfirmed); }))
        << noticesOn(*dialog).join(u'|').toStdString();
    EXPECT_FALSE(noticesOn(*dialog).join(u'|').contains(u"Erro ao buscar o código"));
    // The uncertain save is sent once and not repeated by itself.
    EXPECT_EQ(bodiesOf("PUT", "/v1/stock/items/{id}").size(), 1);
}

// Completes the same invoice by other means: an existing item picked for the unknown line, and the
// lot already in stock given a new cost without any quantity. The upload of the file fails at the
// end, which must not undo or hide the entries.
TEST_F(StockAiImportDialogTest, TheItemPickerFoldsAccentsAndALotCostOnlyUpdatesTheLot)
{
    resizeWindow(1024, 700);
    StockScreen* screen = open();
    StockAiImportDialog* dialog = openImport(screen);
    ASSERT_TRUE(dialog);
    choose({ "nota.pdf" });
    ASSERT_TRUE(click(dialog, "Anexar arquivo"));
    ASSERT_TRUE(waitUntil([&] { return dialog->step() == StockAiImportDialog::Step::review; }));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_ai_import_small"));
    ASSERT_TRUE(click(dialog, "Não reconhecidos (1)"));
    StockAiImportLineCard* escova = card(dialog, "ESCOVA PROFILAXIA CONICA");
    ASSERT_TRUE(escova);
    // Typed without accent or capital, and still expected to find the one item whose name starts
    // with "Ácido".
    type(escova->itemField(), QStringLiteral("acido"));
    QAbstractItemView* popup = escova->itemCompleter()->popup();
    ASSERT_TRUE(waitUntil([&] { return popup->isVisible() && popup->model()->rowCount() == 1; }));
    EXPECT_EQ(popup->model()->index(0, 0).data().toString(), u"Ácido fosfórico 37%");
    // The click goes to the popup's viewport, because in an item view that is the widget that
    // holds the rows and whose coordinates visualRect() uses.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(popup->model()->index(0, 0)).center());
    ASSERT_TRUE(waitUntil([&] { return dialog->import().lines().back().itemId == u"si8"; }));
    EXPECT_EQ(dialog->import().lines().back().matchConfidence, u"manual");

    ASSERT_TRUE(click(dialog, "Reconhecidos (3)"));
    ASSERT_TRUE(click(card(dialog, "LUVA NITRILICA M CX100"), "Só atualizar o custo"));
    ASSERT_TRUE(click(card(dialog, "MASCARA TRIPLA C/ ELASTICO CX50"), "Validar"));
    ASSERT_TRUE(click(dialog, "Avançar"));
    EXPECT_TRUE(
        shows(dialog, "1 lote que já estava no estoque só vai ter o custo atualizado: a quantidade dele não muda."));
    // Set after the reading and before the approval, so that only sending the file fails. The
    // purchase is still expected below.
    service().replace("POST", "/v1/files/upload-url", FakeAnswer::json(QJsonObject {}, 500));
    approveWithReason(dialog, QStringLiteral("Desconto"));
    // The line that only updates its cost counts as posted too: three movements and one lot update
    // make the four.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"4 itens da nota lançados."); }));
    EXPECT_TRUE(notices().contains(u"Estoque lançado, mas não foi possível registrar o anexo NF 4471."))
        << "a file that did not go is said";
    EXPECT_EQ(bodiesOf("POST", "/v1/suppliers/{id}/purchases").size(), 1);
    const QList<QJsonObject> lots = bodiesOf("PUT", "/v1/stock/items/{id}/lots/{lot}");
    ASSERT_EQ(lots.size(), 1);
    EXPECT_EQ(lots[0].value("unit_cost"), 31.9);
    EXPECT_EQ(lots[0].value("supplier"), "Prime Odonto Distribuidora");
    EXPECT_EQ(bodiesOf("POST", "/v1/stock/movements").size(), 3) << "the lot's line posts no entry";
}

// Deals with answers that come late: buttons locked while a registration is under way, a barcode
// search that returns after its line was deleted, and a manual line withdrawn when its form is
// cancelled.
TEST_F(StockAiImportDialogTest, SupplierButtonsWaitForTheirAnswerAndLateAnswersFindTheirLine)
{
    StockAiImportDialog* dialog = readDemoInvoice();
    ASSERT_TRUE(dialog);

    ASSERT_TRUE(click(dialog, "Detalhes"));
    // Filled fields keep their names above them.
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "stockAiImportNumber")->text(), u"4471");
    for (const char* caption : { "Nome Fantasia (como a nota chama)", "Razão Social", "CNPJ/CPF", "Número da nota",
             "Valor da nota", "Data de emissão" })
        EXPECT_TRUE(shows(dialog, caption)) << caption;
    findNamed<StockDateField>(dialog, "stockAiImportIssued")->pick();
    AppDialog* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (calendar = visibleDialog<AppDialog>({ dialog })) != nullptr; }));
    EXPECT_EQ(calendar->windowTitle(), "Data de emissão da nota");
    calendar->reject();
    ASSERT_TRUE(click(dialog, "Reconhecidos (3)"));
    // A lot read without an expiry opens its calendar a year ahead.
    card(dialog, "SUGADOR DESCARTAVEL PCT C/40")->findChild<StockDateField*>("stockAiImportExpiry")->pick();
    ASSERT_TRUE(waitUntil([&] { return (calendar = visibleDialog<AppDialog>({ dialog })) != nullptr; }));
    EXPECT_EQ(calendar->windowTitle(), "Vencimento do lote");
    // Expected from the clinic's clock and not the machine's, as the dialog must do for both to
    // agree on today.
    EXPECT_EQ(calendar->findChild<QCalendarWidget*>("appDatePickerCalendar")->selectedDate(),
        scope().read(clinicClockProvider).today().addDays(365));
    calendar->reject();
    ASSERT_TRUE(click(dialog, "Detalhes"));
    // The answer is held for 300 ms so that the waiting state can be seen. The buttons are read
    // straight after the click, with no polling, so they must be disabled by the click itself.
    service().replace("POST", "/v1/suppliers",
        FakeAnswer::json(
            QJsonObject { { "supplier", QJsonObject { { "id", "sup9" }, { "name", "Prime Odonto Distribuidora" } } } })
            .after(std::chrono::milliseconds(300)));
    ASSERT_TRUE(click(dialog, "Cadastrar fornecedor"));
    EXPECT_FALSE(findNamed<QPushButton>(dialog, "stockAiImportRegisterSupplier")->isEnabled());
    EXPECT_FALSE(findNamed<QPushButton>(dialog, "stockAiImportLinkSupplier")->isEnabled()) << "one answer at a time";
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Cadastrado como Prime Odonto Distribuidora."); }));
    EXPECT_EQ(findNamed<QLabel>(dialog, "stockAiImportSupplierLinkedMark")->pixmap().toImage(),
        iconPixmap(u"check_circle", QColor(0x5A, 0x8B, 0x6C), 18).toImage())
        << "a green check before it";
    settleLayouts();
    grabToPng(dialog, QStringLiteral("stock_ai_import_details"));
    EXPECT_TRUE(noticesOn(*dialog).contains(u"Fornecedor Prime Odonto Distribuidora cadastrado."));
    EXPECT_FALSE(button(dialog, "Já tenho, com outro nome")) << "a linked supplier offers neither";

    // The first code's search answers before the second's; the second's notice says both have arrived.
    int searches = 0;
    // The first search finds item si3 after 300 ms and the second finds nothing after 900 ms. The
    // second is sent later as well, so its notice cannot come before the first answer.
    service().replace("GET", "/v1/stock/items", [&searches](const RecordedRequest&) {
        ++searches;
        const QJsonArray found = searches == 1 ? QJsonArray { QJsonObject { { "id", "si3" },
                                     { "name", "Resina composta A2" }, { "barcode", "7890000000001" } } }
                                               : QJsonArray {};
        return FakeAnswer::json(QJsonObject { { "items", found } })
            .after(std::chrono::milliseconds(searches == 1 ? 300 : 900));
    });
    ASSERT_TRUE(click(dialog, "Não reconhecidos (1)"));
    answers().answerNext(stockBarcodePromptKey, QStringLiteral("7890000000001"));
    ASSERT_TRUE(
        clickTip(card(dialog, "ESCOVA PROFILAXIA CONICA"), "Ler código de barras (vale para todo o lote do item)"));
    // The request must have left before the line is deleted; otherwise the test would cancel the
    // search instead of letting its answer arrive for a line that is gone.
    ASSERT_TRUE(waitUntil([&] { return searches == 1; }));
    ASSERT_TRUE(clickTip(card(dialog, "ESCOVA PROFILAXIA CONICA"), "Excluir item"));
    ASSERT_TRUE(
        waitUntil([&] { return shows(dialog, "Tudo que o Davidadudo IA leu casou com um insumo cadastrado."); }));
    ASSERT_TRUE(click(dialog, "Reconhecidos (3)"));
    answers().answerNext(stockBarcodePromptKey, QStringLiteral("7890000000002"));
    ASSERT_TRUE(
        clickTip(card(dialog, "LUVA NITRILICA M CX100"), "Ler código de barras (vale para todo o lote do item)"));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*dialog).contains(u"Luva nitrílica M já tem outro código de barras cadastrado. Ajuste no "
                                           u"cadastro do insumo se precisar trocar.");
    }));
    // Four lines read, one deleted. None of the three left may have taken the item found for the
    // deleted one.
    EXPECT_EQ(dialog->import().lines().size(), 3u);
    for (const StockAiImportLine& line : dialog->import().lines())
        EXPECT_NE(line.itemId, u"si3") << "the deleted line's answer went nowhere";
    EXPECT_TRUE(bodiesOf("PUT", "/v1/stock/items/{id}").isEmpty()) << "another code is never overwritten";

    // Answers the choice between an existing item and a new product; false is the new product, as
    // the tab and the form below show.
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(false));
    ASSERT_TRUE(click(dialog, "Resumo"));
    ASSERT_TRUE(click(dialog, "Adicionar item manualmente"));
    StockItemFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<StockItemFormDialog>({ dialog })) != nullptr; }));
    // The line is added as soon as the form opens, making 4 out of 3. Cancelling the form has to
    // take it out again, so that no line without an item stays behind.
    EXPECT_EQ(dialog->import().lines().size(), 4u);
    EXPECT_EQ(dialog->tab(), 1) << "a new product goes to \"Não reconhecidos\"";
    form->reject();
    ASSERT_TRUE(waitUntil([&] { return dialog->import().lines().size() == 3u; })) << "no item: the line goes again";
}
