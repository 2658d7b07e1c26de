#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QUuid>

namespace oravela::dev {

namespace {

QString idParam(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Ids of the demo records are integers or texts.
QString idText(const QJsonValue& id) { return id.isString() ? id.toString() : QString::number(id.toInteger()); }

FakeAnswer wrapped(const QString& key, const QJsonValue& value)
{
    return FakeAnswer::json(QJsonObject { { key, value } });
}

// A random secret shown once by the client; the demo keeps only what a real service would (a prefix).
QString randomToken(const QString& prefix) { return prefix + QUuid::createUuid().toString(QUuid::Id128).left(24); }

void seed(DemoStore& store, const QString& collection, const QJsonArray& records)
{
    for (const QJsonValue& record : records)
        store.create(collection, record.toObject());
}

// "active" given as 1/0 keeps only the records whose "active" matches.
QJsonArray filteredByActive(const QJsonArray& records, const RecordedRequest& request)
{
    const QString active = request.queryValue(QStringLiteral("active"));
    if (active.isEmpty())
        return records;
    QJsonArray kept;
    for (const QJsonValue& record : records) {
        if (record.toObject().value(u"active").toBool() == (active == u"1"))
            kept.append(record);
    }
    return kept;
}

// List, create, update and delete under "/v1/settings/" + path; lists answer under `listKey` and single
// records under `itemKey`.
// Turns a record the client sent into the stored one (names the service derives from ids).
using RecordPreparer = QJsonObject (*)(DemoStore&, QJsonObject);

void onSettingsCollection(DevContext& context, const QString& path, const QString& collection, const QString& listKey,
    const QString& itemKey, RecordPreparer prepare = nullptr)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/settings/") + path;
    const auto body = [&store, prepare](const RecordedRequest& r) {
        const QJsonObject sent = r.json().toObject();
        return prepare ? prepare(store, sent) : sent;
    };
    context.onAuthed("GET", base, [&store, collection, listKey](const RecordedRequest& r, const QJsonObject&) {
        return wrapped(listKey, filteredByActive(store.all(collection), r));
    });
    context.onAuthed("GET", base + QStringLiteral("/{id}"),
        [&store, collection, itemKey](const RecordedRequest& r, const QJsonObject&) {
            const auto record = store.find(collection, idParam(r));
            return record ? wrapped(itemKey, *record) : DevContext::notFound();
        });
    context.onAuthed("POST", base, [&store, collection, itemKey, body](const RecordedRequest& r, const QJsonObject&) {
        return wrapped(itemKey, store.create(collection, body(r)));
    });
    context.onAuthed("PUT", base + QStringLiteral("/{id}"),
        [&store, collection, itemKey, body](const RecordedRequest& r, const QJsonObject&) {
            const auto record = store.update(collection, idParam(r), body(r));
            return record ? wrapped(itemKey, *record) : DevContext::notFound();
        });
    context.onAuthed(
        "DELETE", base + QStringLiteral("/{id}"), [&store, collection](const RecordedRequest& r, const QJsonObject&) {
            return store.remove(collection, idParam(r)) ? FakeAnswer::empty(204) : DevContext::notFound();
        });
}

// A room's unit name follows its unit.
QJsonObject withUnitName(DemoStore& store, QJsonObject room)
{
    if (!room.contains(u"unit_id"))
        return room;
    const auto unit = store.find(QStringLiteral("units"), idText(room.value(u"unit_id")));
    room.insert("unit_name", unit ? unit->value(u"name") : QJsonValue(QJsonValue::Null));
    return room;
}

// A settings record of the clinic under "/v1/settings/" + path, read and changed as a whole and answered
// under `key`.
void onSettingsRecord(DevContext& context, const QString& path, const QString& collection, const QString& key)
{
    DemoStore& store = context.store();
    const QString route = QStringLiteral("/v1/settings/") + path;
    context.onAuthed("GET", route, [&store, collection, key](const RecordedRequest&, const QJsonObject&) {
        return wrapped(key, store.find(collection, "1").value_or(QJsonObject {}));
    });
    context.onAuthed("PUT", route, [&store, collection, key](const RecordedRequest& r, const QJsonObject&) {
        return wrapped(key, store.update(collection, "1", r.json().toObject()).value_or(QJsonObject {}));
    });
}

// A one-page PDF with one line of text, enough for the preview and report viewers.
QByteArray demoPdf(const QString& line)
{
    const QByteArray text = line.toLatin1().replace('(', ' ').replace(')', ' ').replace('\\', ' ');
    const QByteArray content = "BT /F1 18 Tf 72 760 Td (" + text + ") Tj ET";
    const QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> "
        ">>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

FakeAnswer pdfAnswer(const QString& line) { return FakeAnswer::text(demoPdf(line), 200, "application/pdf"); }

// ---- Procedures, categories and pricing --------------------------------------------------------------

QJsonObject category(int id, const QString& name, const QJsonValue& parentId = QJsonValue::Null)
{
    return QJsonObject { { "id", id }, { "name", name }, { "parent_id", parentId }, { "children", QJsonArray() } };
}

QJsonObject procedure(int id, const QString& name, int categoryId, const QString& categoryName, int minutes,
    qint64 priceCents, const QString& color, bool active = true)
{
    return QJsonObject {
        { "id", id },
        { "name", name },
        { "label", name },
        { "color", color },
        { "category_id", categoryId },
        { "category_name", categoryName },
        { "category_ids", QJsonArray { categoryId } },
        { "category_names", QJsonArray() },
        { "duration_minutes", minutes },
        { "total_price_cents", priceCents },
        { "active", active },
        { "status", active ? "active" : "inactive" },
        { "prices_hidden", false },
    };
}

void seedCatalogue(DemoStore& store)
{
    seed(store, "procedure_categories",
        { category(1, "Odontologia geral"), category(2, "Ortodontia"), category(3, "Estética facial"),
            category(4, "Harmonização orofacial") });
    seed(store, "procedures",
        {
            procedure(101, "Consulta de avaliação", 1, "Odontologia geral", 30, 15000, "#0F766E"),
            procedure(102, "Limpeza (profilaxia)", 1, "Odontologia geral", 45, 25000, "#14B8A6"),
            procedure(103, "Restauração em resina", 1, "Odontologia geral", 60, 32000, "#0EA5E9"),
            procedure(104, "Tratamento de canal", 1, "Odontologia geral", 90, 120000, "#6366F1"),
            procedure(105, "Extração simples", 1, "Odontologia geral", 45, 30000, "#64748B"),
            procedure(106, "Clareamento dental", 3, "Estética facial", 60, 90000, "#F59E0B"),
            procedure(107, "Manutenção de aparelho", 2, "Ortodontia", 30, 18000, "#8B5CF6"),
            procedure(108, "Instalação de aparelho fixo", 2, "Ortodontia", 90, 250000, "#A855F7"),
            procedure(109, "Toxina botulínica (terço superior)", 4, "Harmonização orofacial", 40, 140000, "#EC4899"),
            procedure(110, "Preenchimento labial", 4, "Harmonização orofacial", 60, 180000, "#F43F5E"),
            procedure(111, "Bioestimulador de colágeno", 3, "Estética facial", 60, 220000, "#D946EF"),
            procedure(112, "Limpeza de pele", 3, "Estética facial", 60, 20000, "#84CC16", false),
        });
    seed(store, "procedure_compositions",
        { QJsonObject {
            { "id", 102 },
            { "supplies",
                QJsonArray {
                    QJsonObject { { "stock_item_id", "501" }, { "item_name", "Pasta profilática" }, { "quantity", 1 } },
                    QJsonObject {
                        { "stock_item_id", "502" }, { "item_name", "Luva de procedimento" }, { "quantity", 2 } } } },
            { "stock_template_ids", QJsonArray() },
            { "templates", QJsonArray() },
            { "template_excluded_item_ids", QJsonArray() },
        } });
    seed(store, "pricing",
        { QJsonObject { { "id", 1 }, { "structural_cost_per_minute", 2.5 }, { "default_tax_percentage", 6.0 },
            { "card_fee_percentage", 3.2 }, { "target_margin_percentage", 30.0 } } });
}

QJsonArray conciergeFlows(const DemoStore& store, const QString& procedureId)
{
    const QList<std::pair<QString, QString>> defaults { { "confirmacao", "Confirmação" },
        { "pre", "Orientações pré-atendimento" }, { "acompanhamento", "Acompanhamento pós-atendimento" },
        { "formulario", "Formulário" } };
    QJsonArray flows;
    for (const auto& [key, title] : defaults) {
        const auto own = store.find("procedure_concierge", procedureId + u'-' + key);
        QJsonObject flow = own.value_or(QJsonObject { { "enabled", true }, { "own", false } });
        flow.insert("key", key);
        flow.insert("title", flow.value(u"title").toString(title));
        flows.append(flow);
    }
    return flows;
}

QJsonObject procedureAnswer(const QJsonObject& procedure)
{
    return QJsonObject { { "procedure", procedure }, { "repriced_pending", 0 } };
}

void registerProcedureRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    seedCatalogue(store);
    const QString base = QStringLiteral("/v1/settings/procedures");

    context.onAuthed("GET", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString search = r.queryValue("q").trimmed();
        QJsonArray found;
        for (const QJsonValue& item : filteredByActive(store.all("procedures"), r)) {
            if (search.isEmpty() || item.toObject().value(u"name").toString().contains(search, Qt::CaseInsensitive))
                found.append(item);
        }
        return wrapped("procedures", found);
    });
    context.onAuthed("POST", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject record = r.json().toObject();
        record.insert("label", record.value(u"name"));
        return FakeAnswer::json(procedureAnswer(store.create("procedures", record)));
    });
    context.onAuthed("PUT", base + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto record = store.update("procedures", idParam(r), r.json().toObject());
        return record ? FakeAnswer::json(procedureAnswer(*record)) : DevContext::notFound();
    });
    context.onAuthed("DELETE", base + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.remove("procedures", idParam(r)) ? FakeAnswer::empty(204) : DevContext::notFound();
    });
    context.onAuthed("POST", base + "/{id}/duplicate", [&store](const RecordedRequest& r, const QJsonObject&) {
        auto original = store.find("procedures", idParam(r));
        if (!original)
            return DevContext::notFound();
        original->remove("id");
        original->insert("name", QString(original->value(u"name").toString() + " (cópia)"));
        original->insert("label", original->value(u"name"));
        return wrapped("procedure", store.create("procedures", *original));
    });
    context.onAuthed("POST", base + "/bulk-delete", [&store](const RecordedRequest& r, const QJsonObject&) {
        int deleted = 0;
        for (const QJsonValue& id : r.json().toObject().value(u"ids").toArray())
            deleted += store.remove("procedures", idText(id)) ? 1 : 0;
        return FakeAnswer::json(QJsonObject { { "deleted", deleted } });
    });

    context.onAuthed("GET", base + "/{id}/supplies", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject composition = store.find("procedure_compositions", idParam(r)).value_or(QJsonObject {});
        for (const char* list : { "supplies", "stock_template_ids", "templates", "template_excluded_item_ids" }) {
            if (!composition.contains(QLatin1String(list)))
                composition.insert(QLatin1String(list), QJsonArray());
        }
        composition.remove("id");
        return FakeAnswer::json(composition);
    });
    context.onAuthed("PUT", base + "/{id}/supplies", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject composition = r.json().toObject();
        composition.insert("templates", QJsonArray());
        if (!store.update("procedure_compositions", idParam(r), composition)) {
            composition.insert("id", idParam(r));
            store.create("procedure_compositions", composition);
        }
        return wrapped("supplies", composition.value(u"supplies"));
    });

    context.onAuthed("GET", base + "/{id}/concierge", [&store](const RecordedRequest& r, const QJsonObject&) {
        return wrapped("flows", conciergeFlows(store, idParam(r)));
    });
    context.onAuthed("PUT", base + "/{id}/concierge", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject flow = r.json().toObject();
        const QString id = idParam(r) + u'-' + flow.value(u"key").toString();
        flow.insert("own", true);
        const auto saved = store.update("procedure_concierge", id, flow);
        if (saved)
            return wrapped("flow", *saved);
        flow.insert("id", id);
        return wrapped("flow", store.create("procedure_concierge", flow));
    });
    context.onAuthed("DELETE", base + "/{id}/concierge/{key}", [&store](const RecordedRequest& r, const QJsonObject&) {
        store.remove("procedure_concierge", idParam(r) + u'-' + r.params.value("key"));
        return FakeAnswer::empty(204);
    });

    onSettingsCollection(context, "procedure-categories", "procedure_categories", "categories", "category");
    context.onAuthed(
        "DELETE", "/v1/settings/procedure-categories/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = idParam(r);
            if (!store.remove("procedure_categories", id))
                return DevContext::notFound();
            if (r.queryValue("cascade") == u"1") {
                for (const QJsonValue& item : store.all("procedures")) {
                    if (idText(item.toObject().value(u"category_id")) == id)
                        store.remove("procedures", idText(item.toObject().value(u"id")));
                }
            }
            return FakeAnswer::empty(204);
        });

    onSettingsRecord(context, "pricing", "pricing", "config");
}

// ---- Rooms, agenda professionals, telemedicine --------------------------------------------------------

void registerRoomRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QJsonObject weekdaysOpen {
        { "monday",
            QJsonArray { QJsonObject { { "start", "08:00" }, { "end", "18:00" } },
                QJsonObject { { "start", "12:00" }, { "end", "13:00" }, { "block", true }, { "reason", "Almoço" } } } },
        { "tuesday", QJsonArray { QJsonObject { { "start", "08:00" }, { "end", "18:00" } } } },
        { "wednesday", QJsonArray { QJsonObject { { "start", "08:00" }, { "end", "18:00" } } } },
        { "thursday", QJsonArray { QJsonObject { { "start", "08:00" }, { "end", "18:00" } } } },
        { "friday", QJsonArray { QJsonObject { { "start", "08:00" }, { "end", "17:00" } } } }
    };
    seed(store, "rooms",
        {
            QJsonObject { { "id", 201 }, { "name", "Consultório 1" }, { "icon", "meeting_room" },
                { "color", "#0F766E" }, { "capacity", 1 }, { "unit_id", "10" }, { "unit_name", "Unidade Centro" },
                { "active", true }, { "responsible_user_id", 1 }, { "schedule", weekdaysOpen } },
            QJsonObject { { "id", 202 }, { "name", "Consultório 2" }, { "icon", "chair_alt" }, { "color", "#0EA5E9" },
                { "capacity", 1 }, { "unit_id", "10" }, { "unit_name", "Unidade Centro" }, { "active", true },
                { "responsible_user_id", 3 }, { "schedule", weekdaysOpen } },
            QJsonObject { { "id", 203 }, { "name", "Sala de estética" }, { "icon", "spa" }, { "color", "#EC4899" },
                { "capacity", 2 }, { "unit_id", "11" }, { "unit_name", "Unidade Jardins" }, { "active", true },
                { "reminder_message", "Olá {primeiro_nome}, sua sessão é {data} às {hora}. Chegue 10 minutos antes." },
                { "available_days", QJsonArray { "tuesday", "thursday" } }, { "start_time", "09:00:00" },
                { "end_time", "17:00:00" } },
            QJsonObject { { "id", 204 }, { "name", "Sala de medicação" }, { "icon", "medical_services" },
                { "color", "" }, { "capacity", 4 }, { "unit_id", "10" }, { "unit_name", "Unidade Centro" },
                { "active", true }, { "schedule", weekdaysOpen } },
            QJsonObject { { "id", 205 }, { "name", "Teleconsulta" }, { "icon", "videocam" }, { "color", "#6366F1" },
                { "capacity", 1 }, { "unit_id", "11" }, { "unit_name", "Unidade Jardins" }, { "active", false } },
        });
    const QJsonArray weekdays { 1, 2, 3, 4, 5 };
    const auto professional = [&weekdays](int id, const QString& name, const QString& specialty, const QString& color,
                                  bool active) {
        return QJsonObject {
            { "id", id }, { "name", name }, { "specialty", specialty }, { "color", color }, { "active", active },
            { "weekly_hours", QJsonObject { { "days", weekdays }, { "start_time", "08:00" }, { "end_time", "18:00" } } }
        };
    };
    seed(store, "agenda_professionals",
        {
            professional(301, "Dra. Ana Souza", "Clínica geral", "#0F766E", true),
            professional(302, "Dr. Bruno Lima", "Ortodontia", "#8B5CF6", true),
            professional(303, "Dra. Carla Mendes", "Harmonização orofacial", "#EC4899", true),
            professional(304, "Dr. Diego Rocha", "Endodontia", "#64748B", false),
        });
    seed(store, "agenda_professional_history",
        { QJsonObject { { "id", 1 }, { "professional_id", 304 }, { "action", "deactivated" },
            { "description", "Profissional inativado." }, { "user_name", "Ana Souza" },
            { "created_at", "2026-02-10T14:00:00Z" } } });
    seed(store, "telemedicine",
        { QJsonObject { { "id", 1 }, { "consent_required", true },
            { "consent_text", "Autorizo o atendimento por telemedicina e a gravação das informações clínicas." },
            { "link_message", "Olá! Seu atendimento online começa no horário marcado. Acesse: {link}" } } });

    onSettingsCollection(context, "rooms", "rooms", "rooms", "room", &withUnitName);
    onSettingsCollection(context, "agenda-professionals", "agenda_professionals", "professionals", "professional");
    context.onAuthed(
        "GET", "/v1/settings/agenda-professionals", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonArray professionals = filteredByActive(store.all("agenda_professionals"), r);
            if (r.queryValue("with_history") != u"1")
                return wrapped("professionals", professionals);
            QJsonArray withHours;
            for (const QJsonValue& item : professionals) {
                if (item.toObject().contains(u"weekly_hours"))
                    withHours.append(item.toObject().value(u"name"));
            }
            return FakeAnswer::json(QJsonObject { { "professionals", professionals },
                { "history", store.all("agenda_professional_history") }, { "with_hours", withHours } });
        });
    // A professional with history is kept as inactive, as the real service does.
    context.onAuthed(
        "DELETE", "/v1/settings/agenda-professionals/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = idParam(r);
            if (!store.find("agenda_professionals", id))
                return DevContext::notFound();
            for (const QJsonValue& entry : store.all("agenda_professional_history")) {
                if (idText(entry.toObject().value(u"professional_id")) == id) {
                    store.update("agenda_professionals", id, QJsonObject { { "active", false } });
                    return FakeAnswer::json(QJsonObject { { "deactivated", true },
                        { "message", "O profissional tem histórico na agenda e foi mantido como inativo." } });
                }
            }
            store.remove("agenda_professionals", id);
            return FakeAnswer::json(QJsonObject { { "deactivated", false } });
        });

    onSettingsRecord(context, "telemedicine", "telemedicine", "settings");
}

// ---- Health insurers -----------------------------------------------------------------------------------

void registerInsurerRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const auto insurer = [](int id, const QString& name, const QString& ans, int paymentDays) {
        return QJsonObject { { "id", id }, { "name", name }, { "kind", "convenio" }, { "ans_registry", ans },
            { "tiss_version", "4.01.00" }, { "payment_term_days", paymentDays }, { "is_active", true },
            { "prices_count", 0 } };
    };
    seed(store, "health_insurers",
        { insurer(401, "Odonto Vida", "301337", 30), insurer(402, "Sorriso Pleno Saúde", "412255", 45),
            insurer(403, "Plano Dental Bem Estar", "398721", 60) });
    seed(store, "health_insurer_prices",
        { QJsonObject { { "id", "401-101" }, { "insurer_id", 401 }, { "procedure_id", 101 }, { "price_cents", 9000 } },
            QJsonObject {
                { "id", "401-102" }, { "insurer_id", 401 }, { "procedure_id", 102 }, { "price_cents", 14000 } },
            QJsonObject {
                { "id", "402-102" }, { "insurer_id", 402 }, { "procedure_id", 102 }, { "price_cents", 12500 } } });

    onSettingsCollection(context, "health-insurers", "health_insurers", "insurers", "insurer");
    const QString prices = QStringLiteral("/v1/settings/health-insurers/{id}/prices");
    context.onAuthed("GET", prices, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray found;
        for (const QJsonValue& price : store.all("health_insurer_prices")) {
            if (idText(price.toObject().value(u"insurer_id")) == idParam(r))
                found.append(price);
        }
        return wrapped("prices", found);
    });
    // The same PUT creates a missing price or replaces an existing one.
    context.onAuthed("PUT", prices + "/{procedure}", [&store](const RecordedRequest& r, const QJsonObject&) {
        if (!store.find("health_insurers", idParam(r)))
            return DevContext::notFound();
        const QString procedureId = r.params.value("procedure");
        const QString id = idParam(r) + u'-' + procedureId;
        QJsonObject price = r.json().toObject();
        price.insert("insurer_id", idParam(r));
        price.insert("procedure_id", procedureId);
        const auto saved = store.update("health_insurer_prices", id, price);
        if (saved)
            return wrapped("price", *saved);
        price.insert("id", id);
        return wrapped("price", store.create("health_insurer_prices", price));
    });
    context.onAuthed("DELETE", prices + "/{procedure}", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.remove("health_insurer_prices", idParam(r) + u'-' + r.params.value("procedure"))
            ? FakeAnswer::empty(204)
            : DevContext::notFound();
    });
}

// ---- Print templates, contracts and record settings ----------------------------------------------------

void registerPrintRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    seed(store, "print_templates",
        { QJsonObject { { "id", 501 }, { "name", "Receituário padrão" }, { "template_type", "document" },
              { "is_default", true }, { "is_favorite", true }, { "paper_size", "A4" } },
            QJsonObject { { "id", 502 }, { "name", "Pulseira de identificação" }, { "template_type", "wristband" },
                { "is_default", false }, { "is_favorite", false }, { "paper_size", "wristband" } } });
    seed(store, "term_contract_templates",
        { QJsonObject { { "id", 601 }, { "name", "Termo de consentimento para clareamento" }, { "category", "termo" },
              { "body", "Declaro que fui informado(a) sobre o procedimento de clareamento dental." } },
            QJsonObject { { "id", 602 }, { "name", "Contrato de tratamento ortodôntico" }, { "category", "contrato" },
                { "body", "Contrato de prestação de serviços odontológicos." } } });
    seed(store, "contract_messages",
        { QJsonObject { { "id", 1 }, { "message", "Olá, {paciente}! Segue o contrato para assinatura: {link}" },
            { "send_by_email", true }, { "send_by_whatsapp", true } } });
    seed(store, "medical_record_tags",
        { QJsonObject { { "id", 701 }, { "name", "Retorno" }, { "color", "#0EA5E9" }, { "record_type", "annotation" } },
            QJsonObject {
                { "id", 702 }, { "name", "Radiografia" }, { "color", "#64748B" }, { "record_type", "exame" } },
            QJsonObject {
                { "id", 703 }, { "name", "Atestado" }, { "color", "#F59E0B" }, { "record_type", "document" } } });
    seed(store, "medical_record_ai_prompts",
        { QJsonObject { { "id", 801 }, { "title", "Resumo da consulta" },
            { "prompt", "Resuma a consulta em tópicos: queixa, exame clínico, conduta e retorno." } } });

    onSettingsCollection(context, "print-templates", "print_templates", "templates", "template");
    context.onAuthed(
        "GET", "/v1/settings/print-templates/{id}/preview", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto printTemplate = store.find("print_templates", idParam(r));
            return printTemplate ? pdfAnswer(printTemplate->value(u"name").toString()) : DevContext::notFound();
        });
    onSettingsCollection(context, "term-contract-templates", "term_contract_templates", "templates", "template");
    onSettingsCollection(context, "medical-record-tags", "medical_record_tags", "tags", "tag");
    context.onAuthed("GET", "/v1/settings/medical-record-tags", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString recordType = r.queryValue("record_type");
        QJsonArray found;
        for (const QJsonValue& tag : store.all("medical_record_tags")) {
            if (recordType.isEmpty() || tag.toObject().value(u"record_type").toString() == recordType)
                found.append(tag);
        }
        return wrapped("tags", found);
    });
    onSettingsCollection(context, "medical-record-ai-prompts", "medical_record_ai_prompts", "prompts", "prompt");
    onSettingsRecord(context, "contract-messages", "contract_messages", "settings");
}

// ---- Integrations ----------------------------------------------------------------------------------------

void registerIntegrationRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    seed(store, "api_keys",
        { QJsonObject { { "id", 901 }, { "name", "Sistema de faturamento" }, { "prefix", "orv_live_3fa8" },
            { "last_used_at", "2026-03-02T11:20:00Z" } } });
    const QJsonArray events {
        QJsonObject { { "key", "appointment.created" }, { "label", "Agendamento criado" } },
        QJsonObject { { "key", "appointment.canceled" }, { "label", "Agendamento cancelado" } },
        QJsonObject { { "key", "patient.created" }, { "label", "Paciente cadastrado" } },
        QJsonObject { { "key", "payment.received" }, { "label", "Pagamento recebido" } },
    };
    seed(store, "webhooks",
        { QJsonObject { { "id", 911 }, { "name", "ERP da clínica" },
            { "url", "https://erp.clinica.example/webhooks/oravela" },
            { "events", QJsonArray { "appointment.created", "payment.received" } }, { "is_active", true } } });
    seed(store, "device_connectors",
        { QJsonObject { { "id", 921 }, { "name", "Raio-X panorâmico" }, { "status", "online" },
            { "last_seen_at", "2026-03-03T09:15:00Z" } } });

    context.onAuthed("GET", "/v1/settings/api-keys",
        [&store](const RecordedRequest&, const QJsonObject&) { return wrapped("api_keys", store.all("api_keys")); });
    context.onAuthed("POST", "/v1/settings/api-keys", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString plainKey = randomToken("orv_live_");
        const QJsonObject key = store.create("api_keys",
            QJsonObject { { "name", r.json().toObject().value(u"name") }, { "prefix", plainKey.left(13) },
                { "last_used_at", QJsonValue::Null } });
        return FakeAnswer::json(QJsonObject { { "api_key", key }, { "plain_key", plainKey } });
    });
    context.onAuthed("DELETE", "/v1/settings/api-keys/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.remove("api_keys", idParam(r)) ? FakeAnswer::empty(204) : DevContext::notFound();
    });

    onSettingsCollection(context, "webhooks", "webhooks", "webhooks", "webhook");
    context.onAuthed("GET", "/v1/settings/webhooks/events",
        [events](const RecordedRequest&, const QJsonObject&) { return wrapped("events", events); });
    context.onAuthed("POST", "/v1/settings/webhooks", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject webhook = r.json().toObject();
        webhook.insert("is_active", true);
        return FakeAnswer::json(
            QJsonObject { { "webhook", store.create("webhooks", webhook) }, { "secret", randomToken("whsec_") } });
    });
    context.onAuthed("POST", "/v1/settings/webhooks/{id}/roll", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.find("webhooks", idParam(r)) ? wrapped("secret", randomToken("whsec_")) : DevContext::notFound();
    });
    context.onAuthed("POST", "/v1/settings/webhooks/{id}/test", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.find("webhooks", idParam(r)) ? FakeAnswer::json(QJsonObject { { "ok", true } })
                                                  : DevContext::notFound();
    });
    context.onAuthed("GET", "/v1/settings/webhooks/{id}/deliveries", [](const RecordedRequest&, const QJsonObject&) {
        return wrapped("deliveries",
            QJsonArray { QJsonObject { { "id", 1 }, { "event", "appointment.created" }, { "status_code", 200 },
                { "duration_ms", 184 }, { "created_at", "2026-03-03T10:02:00Z" } } });
    });

    context.onAuthed("GET", "/v1/settings/device-connectors", [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject {
            { "connectors", store.all("device_connectors") }, { "exam_email", "exames.demo@oravela.dev" } });
    });
    context.onAuthed("POST", "/v1/settings/device-connectors", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject connector = store.create("device_connectors",
            QJsonObject { { "name", r.json().toObject().value(u"name") }, { "status", "pending" } });
        return FakeAnswer::json(
            QJsonObject { { "connector", connector }, { "activation_code", randomToken("").left(8) } });
    });
    context.onAuthed("POST", "/v1/settings/device-connectors/{id}/activation-code",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            return store.find("device_connectors", idParam(r)) ? wrapped("activation_code", randomToken("").left(8))
                                                               : DevContext::notFound();
        });
    context.onAuthed(
        "DELETE", "/v1/settings/device-connectors/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            return store.remove("device_connectors", idParam(r)) ? FakeAnswer::empty(204) : DevContext::notFound();
        });

    context.onAuthed("GET", "/v1/settings/integrations/inbound", [](const RecordedRequest&, const QJsonObject&) {
        return wrapped("integrations",
            QJsonArray {
                QJsonObject { { "key", "lab-orto" }, { "name", "Laboratório de prótese" }, { "available", true } },
                QJsonObject { { "key", "tomografia" }, { "name", "Centro de imagem" }, { "available", true } } });
    });
    context.onAuthed("POST", "/v1/settings/integrations/requests", [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(
            QJsonObject { { "message", "Solicitação registrada. Nossa equipe entrará em contato." } });
    });
}

// ---- AI settings -----------------------------------------------------------------------------------------

QJsonObject aiUsageReport(const RecordedRequest& request)
{
    QJsonArray entries {
        QJsonObject { { "id", 1 }, { "patient_id", 2001 }, { "patient_name", "Beatriz Almeida" },
            { "feature", "summary" }, { "professional_name", "Dra. Ana Souza" },
            { "created_at", QString(request.queryValue("from") + "T14:10:00Z") } },
        QJsonObject { { "id", 2 }, { "patient_id", 2002 }, { "patient_name", "Carlos Pereira" },
            { "feature", "recording" }, { "professional_name", "Dr. Bruno Lima" },
            { "created_at", QString(request.queryValue("to") + "T09:30:00Z") } },
    };
    const QString patientId = request.queryValue("patient_id");
    if (!patientId.isEmpty()) {
        QJsonArray kept;
        for (const QJsonValue& entry : entries) {
            if (idText(entry.toObject().value(u"patient_id")) == patientId)
                kept.append(entry);
        }
        entries = kept;
    }
    return QJsonObject {
        { "summary",
            QJsonObject { { "entries", entries.size() }, { "patients", entries.size() }, { "recordings", 1 },
                { "summaries", 1 }, { "ai_calls", 2 * entries.size() } } },
        { "entries", entries },
        { "by_feature",
            QJsonArray { QJsonObject { { "feature", "summary" }, { "count", 1 } },
                QJsonObject { { "feature", "recording" }, { "count", 1 } } } },
    };
}

void registerAiRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    seed(store, "prescription_assistant",
        { QJsonObject { { "id", 1 }, { "enabled", true }, { "use_patient_history", true },
            { "use_clinic_sources", true },
            { "instructions", "Prefira fórmulas manipuladas da farmácia parceira quando houver." } } });
    seed(store, "prescription_assistant_files",
        { QJsonObject { { "id", 1101 }, { "name", "Catálogo farmácia parceira.pdf" }, { "size", 482113 } } });

    context.onAuthed(
        "GET", "/v1/settings/prescription-assistant", [&store](const RecordedRequest&, const QJsonObject&) {
            QJsonObject settings = store.find("prescription_assistant", "1").value_or(QJsonObject {});
            settings.remove("id");
            return FakeAnswer::json(
                QJsonObject { { "settings", settings }, { "files", store.all("prescription_assistant_files") } });
        });
    context.onAuthed(
        "PUT", "/v1/settings/prescription-assistant", [&store](const RecordedRequest& r, const QJsonObject&) {
            QJsonObject settings
                = store.update("prescription_assistant", "1", r.json().toObject()).value_or(QJsonObject {});
            settings.remove("id");
            return wrapped("settings", settings);
        });
    context.onAuthed(
        "POST", "/v1/settings/prescription-assistant/files", [&store](const RecordedRequest& r, const QJsonObject&) {
            for (const tests::RecordedPart& part : r.parts) {
                if (part.name == u"file" && !part.fileName.isEmpty()) {
                    return wrapped("file",
                        store.create("prescription_assistant_files",
                            QJsonObject { { "name", part.fileName }, { "size", part.body.size() } }));
                }
            }
            return DevContext::unprocessable(
                "Envie um arquivo.", QJsonObject { { "file", QJsonArray { "Envie um arquivo." } } });
        });
    context.onAuthed("DELETE", "/v1/settings/prescription-assistant/files/{id}",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            return store.remove("prescription_assistant_files", idParam(r)) ? FakeAnswer::empty(204)
                                                                            : DevContext::notFound();
        });

    context.onAuthed("GET", "/v1/settings/ai-usage-report",
        [](const RecordedRequest& r, const QJsonObject&) { return FakeAnswer::json(aiUsageReport(r)); });
    context.onAuthed("GET", "/v1/settings/ai-usage-report/pdf", [](const RecordedRequest& r, const QJsonObject&) {
        return pdfAnswer("Uso de IA " + r.queryValue("from") + " a " + r.queryValue("to"));
    });
}

// ---- Sidebar preferences and quick slots (per user) ------------------------------------------------------

void registerSidebarRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    seed(store, "sidebar_preferences",
        { QJsonObject { { "id", 1 },
            { "items", QJsonArray { "dashboard", "agenda", "pacientes", "financeiro", "estoque" } },
            { "hidden", QJsonArray { "roadmap" } } } });
    seed(store, "quick_slots",
        { QJsonObject { { "id", 1 }, { "slots", QJsonArray { "/agenda", "/pacientes", QJsonValue::Null } } } });

    // Saves `changes` as the user's record of `collection` and answers the keys of `keys` from it.
    const auto perUser = [&store](const QString& collection, const QStringList& keys, const QJsonObject& user,
                             const std::optional<QJsonObject>& changes) {
        const QString id = idText(user.value(u"id"));
        if (changes && !store.update(collection, id, *changes)) {
            QJsonObject record = *changes;
            record.insert("id", id);
            store.create(collection, record);
        }
        const QJsonObject record = store.find(collection, id).value_or(QJsonObject {});
        QJsonObject answer;
        for (const QString& key : keys)
            answer.insert(key, record.contains(key) ? record.value(key) : QJsonArray());
        return FakeAnswer::json(answer);
    };
    const QStringList sidebarKeys { "items", "hidden" };
    context.onAuthed(
        "GET", "/v1/sidebar-preferences", [perUser, sidebarKeys](const RecordedRequest&, const QJsonObject& user) {
            return perUser("sidebar_preferences", sidebarKeys, user, std::nullopt);
        });
    context.onAuthed(
        "PUT", "/v1/sidebar-preferences", [perUser, sidebarKeys](const RecordedRequest& r, const QJsonObject& user) {
            const QJsonObject body = r.json().toObject();
            return perUser("sidebar_preferences", sidebarKeys, user,
                QJsonObject {
                    { "items", body.value(u"items").toArray() }, { "hidden", body.value(u"hidden").toArray() } });
        });
    context.onAuthed("GET", "/v1/quick-slots", [perUser](const RecordedRequest&, const QJsonObject& user) {
        return perUser("quick_slots", { "slots" }, user, std::nullopt);
    });
    context.onAuthed("PUT", "/v1/quick-slots", [perUser](const RecordedRequest& r, const QJsonObject& user) {
        return perUser("quick_slots", { "slots" }, user,
            QJsonObject { { "slots", r.json().toObject().value(u"slots").toArray() } });
    });
}

} // namespace

void registerSettingsRoutes(DevContext& context)
{
    registerProcedureRoutes(context);
    registerRoomRoutes(context);
    registerInsurerRoutes(context);
    registerPrintRoutes(context);
    registerIntegrationRoutes(context);
    registerAiRoutes(context);
    registerSidebarRoutes(context);
}

} // namespace oravela::dev
