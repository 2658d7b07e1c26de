#!/usr/bin/env python3
"""Fills the demo clinic's WhatsApp inbox: well over a hundred conversations (enough for the list to page)
and their messages, among them one long thread that pages backwards.

The hand-written conversations (ids starting with "c") and their messages (ids starting with "m") stay as they
are: other screens and their tests read them. The rest is generated again from a fixed seed, so running this
twice gives the same files. Usage: scripts/generate_demo_whatsapp.py
"""

import json
import random
from pathlib import Path

DATA = Path(__file__).resolve().parent.parent / "devservice" / "data"
CONVERSATIONS = DATA / "inbox" / "conversations.json"
MESSAGES = DATA / "inbox" / "conversation_messages.json"
PATIENTS = DATA / "clinical" / "patients.json"
CONVERSATION_COUNT = 130
LONG_THREAD = "wa001"
LONG_THREAD_LENGTH = 250

INSTANCES = {"w1": {"id": "w1", "name": "Recepção", "phone": "(11) 93333-2222"},
             "w2": {"id": "w2", "name": "Financeiro", "phone": "(11) 94444-3333"},
             "w3": {"id": "w3", "name": "Comercial", "phone": "(11) 95555-4444"}}
TAGS = [{"id": "tg1", "name": "Retorno", "color": "#2E7D32"},
        {"id": "tg2", "name": "Orçamento", "color": "#F9A825"},
        {"id": "tg3", "name": "Urgente", "color": "#C62828"},
        {"id": "tg4", "name": "Sem cor", "color": ""}]
STAGES = [{"name": "Novo lead", "color": "#6366F1"}, {"name": "Em negociação", "color": "#F59E0B"},
          {"name": "Agendou avaliação", "color": "#10B981"}, {"name": "Sem etapa definida", "color": "azul"}]
UNLINKED = [("Rafaela (Instagram)", "5511991234567"), ("Marcos Vinícius", "5521987654321"),
            ("Suelen", "5511976543210"), ("Contato novo", "5531998877665"), ("Dona Cida", "5511955554444")]
GROUPS = ["Família Almeida — agenda", "Pacientes do clareamento", "Equipe de recepção e laboratório",
          "Grupo da campanha de inverno"]
PATIENT_LINES = ["Bom dia! Gostaria de confirmar minha consulta.", "Consigo remarcar para a semana que vem?",
                 "Qual o valor da limpeza?", "Obrigada pelo atendimento!", "Chego uns 10 minutos atrasada.",
                 "Vocês aceitam Pix?", "Pode me mandar o endereço?", "Estou com um pouco de dor depois do procedimento.",
                 "Tudo certo, até amanhã.", "Recebi o orçamento, vou pensar e retorno.",
                 "A receita pode ser enviada por aqui?", "Oi, tem horário no sábado?"]
CLINIC_LINES = ["Olá! Sua consulta está *confirmada* para amanhã às 10h.",
                "Claro! Temos horários na _terça_ e na _quinta_ à tarde.",
                "O valor fica em R$ 180,00. Aceitamos Pix, cartão e dinheiro.",
                "Nosso endereço: Rua das Flores, 120 — sala 4. Mapa: https://maps.example.com/clinica-demo",
                "Qualquer dúvida, estamos por aqui.", "Lembre-se de trazer seus exames. ~Não precisa de jejum.~",
                "Seu código de retorno é `RT-2041`.", "Combinado! Até lá 😊",
                "Vou verificar com a doutora e já te respondo.", "Perfeito, remarcado para sexta às 14h."]
SENDERS = ["Lúcia", "Roberto", "Patrícia", "Dr. Bruno"]


def minutes_ago(minutes):
    return "@now-%dm" % minutes


def patient_summary(patients):
    return [p for p in patients if p["id"] >= 3]


def conversation(rng, index, patients):
    cid = "wa%03d" % index
    record = {"id": cid, "channel": "whatsapp", "status": "open", "is_archived": False, "archived_at": None,
              "is_group": False, "unread_count": 0, "tags": [], "whatsapp_team_id": "tm1"}
    kind = rng.random()
    if index == 1:
        patient = patients[0]
        record.update(patient_id=str(patient["id"]), contact_name=patient["full_name"], phone=patient["phone"])
    elif 120 <= index < 120 + len(GROUPS):
        record.update(is_group=True, subject=GROUPS[index - 120], patient_id=None)
        if index == 121:
            record["patient_id"] = str(patients[5]["id"])
    elif kind < 0.12:
        name, phone = UNLINKED[index % len(UNLINKED)]
        record.update(patient_id=None, contact_name=name, phone=phone)
    else:
        patient = patients[(index * 7) % len(patients)]
        record.update(patient_id=str(patient["id"]), contact_name=patient["full_name"].split(" ")[0],
                      phone=patient["phone"])
    if not record["is_group"] and rng.random() < 0.22:
        record["lead"] = {"id": "ld%03d" % index, "stage": STAGES[index % len(STAGES)]}
        record["lead_id"] = "ld%03d" % index
    if rng.random() < 0.3:
        record["tags"] = [TAGS[(index + k) % len(TAGS)] for k in range(rng.randrange(1, 3))]
    roll = rng.random()
    if roll < 0.16:
        record["status"] = "closed"
    if index % 17 == 0:
        record.update(is_archived=True, archived_at=minutes_ago(60 * 24 * rng.randrange(2, 20)), status="closed")
    owner = rng.random()
    if owner < 0.3:
        record["assigned_to"] = 1
    elif owner < 0.5:
        record["assigned_to"] = 2
    elif owner < 0.6:
        record["assigned_to"] = 3
    instance = "w1" if rng.random() < 0.72 else ("w3" if rng.random() < 0.6 else "w2")
    record["whatsapp_instance_id"] = instance
    record["whatsapp_instance"] = INSTANCES[instance]
    if instance == "w3":
        record["whatsapp_team_id"] = "tm2"
    if index == 7:
        record["unread_count"] = 120
    elif record["status"] == "open" and rng.random() < 0.3:
        record["unread_count"] = rng.randrange(1, 6)
    age = index * 97 + rng.randrange(0, 60)
    record["last_message_at"] = minutes_ago(age)
    record["created_at"] = minutes_ago(age + 60 * 24 * rng.randrange(1, 30))
    record["updated_at"] = minutes_ago(age)
    record["messages_count"] = rng.randrange(0, 40)
    if record["messages_count"] == 0:
        record["last_message_preview"] = None
    elif rng.random() < 0.08:
        record["last_message_preview"] = ""
    else:
        record["last_message_preview"] = rng.choice(PATIENT_LINES + CLINIC_LINES)
    return record


def short_thread(rng, record, first_id):
    messages = []
    count = rng.randrange(2, 7)
    start = int(record["last_message_at"][5:-1]) + count * 25
    direction = "in"
    for k in range(count):
        message = {"id": "wam%05d" % (first_id + k), "conversation_id": record["id"], "direction": direction,
                   "created_at": minutes_ago(start - k * 25)}
        if direction == "in":
            message["body"] = rng.choice(PATIENT_LINES)
            if record["is_group"]:
                message["sender_name"] = SENDERS[(first_id + k) % len(SENDERS)]
        else:
            message["body"] = rng.choice(CLINIC_LINES)
            message["delivery_status"] = rng.choice(["sent", "delivered", "read", "read"])
        messages.append(message)
        direction = "out" if direction == "in" else ("in" if rng.random() < 0.6 else "out")
    record["messages_count"] = count
    record["last_message_preview"] = messages[-1]["body"]
    return messages


def long_thread(rng, record):
    messages = []
    # Ten messages a day over 25 days, the newest a few minutes ago.
    for k in range(LONG_THREAD_LENGTH):
        day = (LONG_THREAD_LENGTH - 1 - k) // 10
        minutes = day * 60 * 24 + (9 - k % 10) * 37 + 5
        direction = "in" if k % 3 == 0 else "out"
        message = {"id": "wal%04d" % (k + 1), "conversation_id": record["id"], "direction": direction,
                   "created_at": minutes_ago(minutes)}
        message["body"] = rng.choice(PATIENT_LINES if direction == "in" else CLINIC_LINES)
        if direction == "out":
            message["delivery_status"] = "read" if k < LONG_THREAD_LENGTH - 4 else rng.choice(["sent", "delivered"])
        messages.append(message)
    # What a thread can carry: a picture, a voice note, a PDF, a failed and a revoked message.
    messages[-9].update(body="Segue a foto do antes.", media_type="image", stored_file_id="wa-photo-1",
                        stored_file={"id": "wa-photo-1", "mime_type": "image/png", "original_name": "antes.png"})
    messages[-7].update(body="", direction="in", media_type="audio", stored_file_id="wa-audio-1",
                        stored_file={"id": "wa-audio-1", "mime_type": "audio/wav", "original_name": "audio.wav"})
    messages[-7].pop("delivery_status", None)
    messages[-5].update(body="Orçamento do clareamento em anexo.", direction="out", media_type="document",
                        stored_file_id="wa-pdf-1", delivery_status="delivered",
                        stored_file={"id": "wa-pdf-1", "mime_type": "application/pdf",
                                     "original_name": "orcamento-clareamento.pdf"})
    messages[-4].update(direction="out", body="Mensagem enviada por engano.", revoked=True, delivery_status="read")
    messages[-3].update(direction="out", body="Confirma o horário de *sexta* às _14h_?", delivery_status="failed")
    messages[-1].update(direction="in", body="Pode ser sexta, sim! Obrigada 😊")
    messages[-1].pop("delivery_status", None)
    record.update(messages_count=LONG_THREAD_LENGTH, last_message_preview=messages[-1]["body"],
                  last_message_at=messages[-1]["created_at"], unread_count=2, status="open", is_archived=False,
                  archived_at=None, whatsapp_instance_id="w1", whatsapp_instance=INSTANCES["w1"])
    return messages


def main():
    rng = random.Random(98)
    patients = patient_summary(json.loads(PATIENTS.read_text(encoding="utf-8")))
    kept = [c for c in json.loads(CONVERSATIONS.read_text(encoding="utf-8")) if c["id"].startswith("c")]
    kept_messages = [m for m in json.loads(MESSAGES.read_text(encoding="utf-8")) if m["id"].startswith("m")]
    generated, messages = [], []
    for index in range(1, CONVERSATION_COUNT + 1):
        record = conversation(rng, index, patients)
        if record["id"] == LONG_THREAD:
            messages += long_thread(rng, record)
        elif index % 4 == 0 or record["is_group"]:
            messages += short_thread(rng, record, 10 * index)
        generated.append(record)
    CONVERSATIONS.write_text(json.dumps(kept + generated, ensure_ascii=False, indent=4) + "\n", encoding="utf-8")
    MESSAGES.write_text(json.dumps(kept_messages + messages, ensure_ascii=False, indent=4) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
