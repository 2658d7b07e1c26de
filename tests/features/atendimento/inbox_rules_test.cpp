// The inbox's rules without widgets: channel labels, list rows, the layout by width, the ready messages as
// the picker offers and searches them, and the sending number's label.

#include "core/widgets/data/count_badge.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/widgets/quick_reply_items.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

TEST(InboxRulesTest, ChannelLabelsAndTheStatusAnAddressMayStartWith)
{
    const std::pair<QString, QString> labels[] = { { "whatsapp", "WhatsApp" }, { "phone", "Telefone" },
        { "in_person", "Presencial" }, { "email", "E-mail" }, { "app", "App" }, { "instagram", "Instagram" },
        { "", "" }, { "fax", "fax" } };
    for (const auto& [key, label] : labels)
        EXPECT_EQ(channelLabel(key), label) << key.toStdString();
    EXPECT_EQ(inboxInitialStatus(QStringLiteral("closed")), u"closed");
    EXPECT_EQ(inboxInitialStatus(QStringLiteral("open")), u"open");
    EXPECT_EQ(inboxInitialStatus(QStringLiteral("Fechadas")), std::nullopt);
    EXPECT_EQ(inboxInitialStatus(std::nullopt), std::nullopt);
}

TEST(InboxRulesTest, RowsReadThePatientThenTheSubject)
{
    const struct
    {
        QJsonObject conversation;
        QString title;
        QString subtitle;
    } cases[] = {
        { QJsonObject { { "patient", QJsonObject { { "full_name", "Ana Lima" } } }, { "subject", "Retorno" },
              { "channel", "whatsapp" }, { "status", "open" } },
            "Ana Lima", "WhatsApp · Aberta" },
        { QJsonObject { { "patient", QJsonValue::Null }, { "subject", "Retorno" }, { "channel", "in_person" },
              { "status", "closed" } },
            "Retorno", "Presencial · Fechada" },
        { QJsonObject { { "subject", QJsonValue::Null } }, "Sem assunto", " · Fechada" },
    };
    for (const auto& row : cases) {
        EXPECT_EQ(inboxRowTitle(row.conversation), row.title);
        EXPECT_EQ(inboxRowSubtitle(row.conversation), row.subtitle);
    }
    EXPECT_EQ(CountBadge::countLabel(1, "conversa", "conversas"), u"1 conversa");
    EXPECT_EQ(CountBadge::countLabel(2, "conversa", "conversas"), u"2 conversas");
}

TEST(InboxRulesTest, TheListColumnAndTheContactPanelByWidth)
{
    const struct
    {
        int width;
        int column;
        bool panel;
    } cases[] = { { 900, 315, false }, { 1000, 350, false }, { 1200, 360, true }, { 700, 280, false },
        { 1080, 360, true }, { 1079, 360, false } };
    for (const auto& layout : cases) {
        EXPECT_EQ(inboxListColumnWidth(layout.width), layout.column) << layout.width;
        EXPECT_EQ(inboxContactPanelFits(layout.width), layout.panel) << layout.width;
    }
}

TEST(InboxRulesTest, TheNewestIncomingTextIsTheOneToAnswer)
{
    const JsonList thread { QJsonObject { { "direction", "in" }, { "body", " Posso remarcar? " } },
        QJsonObject { { "direction", "out" }, { "body", "Claro" } } };
    EXPECT_EQ(inboxLastIncomingBody(thread), u"Posso remarcar?");
    EXPECT_EQ(inboxLastIncomingBody({ QJsonObject { { "direction", "out" }, { "body", "Oi" } } }), QString());
    EXPECT_EQ(inboxLastIncomingBody({}), QString());
}

TEST(InboxRulesTest, ReadyMessagesBecomePickerItems)
{
    const QJsonObject item = quickReplyItem(QJsonObject { { "id", "wt1" }, { "name", "Confirmação" },
        { "category", "confirmacao" }, { "body", "Olá" }, { "stored_file_id", 7 }, { "media_caption", "" } });
    EXPECT_EQ(item.keys().size(), 5);
    EXPECT_EQ(item.value(u"title"), "Confirmação");
    EXPECT_EQ(item.value(u"category"), "Confirmação");
    EXPECT_EQ(item.value(u"stored_file_id"), "7");
    EXPECT_EQ(quickReplyText(item), u"Olá") << "an empty caption gives way to the body";
    EXPECT_TRUE(quickReplyHasFile(item));
    EXPECT_TRUE(quickReplyItem(QJsonObject { { "name", "Sem tipo" } }).value(u"category").isNull());
    EXPECT_EQ(quickReplyItem(QJsonObject { { "category", "lembrete" } }).value(u"category"), "Lembrete");
    EXPECT_EQ(quickReplyItem(QJsonObject { { "category", "boas_vindas" } }).value(u"category"), "boas_vindas");
    const QJsonObject media = quickReplyItem(QJsonObject { { "body", "Corpo" }, { "media_caption", "Legenda" } });
    EXPECT_EQ(quickReplyText(media), u"Legenda");
    EXPECT_FALSE(quickReplyHasFile(media));
}

TEST(InboxRulesTest, ThePickerSearchFoldsAccentsAndCaseButKeepsSpaces)
{
    const JsonList items = quickReplyItems({ QJsonObject { { "name", "Aviso" }, { "category", "confirmacao" } },
        QJsonObject { { "name", "Preço" }, { "body", "Valor da limpeza" } }, QJsonObject { { "name", "Outro" } } });
    const auto titles = [&items](const QString& query) {
        QStringList found;
        for (const QJsonObject& item : visibleQuickReplies(items, query))
            found.append(item.value(u"title").toString());
        return found;
    };
    const std::pair<QString, QStringList> cases[] = { { "", { "Aviso", "Preço", "Outro" } },
        { "confirmacao", { "Aviso" } }, { "CONF", { "Aviso" } }, { "preco", { "Preço" } },
        { "LIMPEZA", { "Preço" } }, { " aviso", {} }, { "nada", {} } };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(titles(query), expected) << query.toStdString();
}

TEST(InboxRulesTest, TheSendingNumbersLabel)
{
    const std::pair<QJsonObject, QString> cases[] = {
        { QJsonObject { { "name", "Recepção" }, { "phone", "(11) 93333-2222" } }, "Recepção ((11) 93333-2222)" },
        { QJsonObject {}, "Instância" },
        { QJsonObject { { "phone", "1199" } }, "Instância (1199)" },
        { QJsonObject { { "name", "Comercial" }, { "phone", "" } }, "Comercial" },
    };
    for (const auto& [instance, label] : cases)
        EXPECT_EQ(senderInstanceLabel(instance), label);
}
