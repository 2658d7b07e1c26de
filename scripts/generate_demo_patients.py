#!/usr/bin/env python3
"""Fills the demo clinic's patient register up to a few hundred records.

The hand-written patients (ids up to HAND_WRITTEN_LAST_ID) stay as they are: the agenda and the medical
records refer to them. The rest is generated again from a fixed seed, so running this twice gives the same
file. Usage: scripts/generate_demo_patients.py [--count N]
"""

import argparse
import json
import random
import unicodedata
from pathlib import Path

PATIENTS_FILE = Path(__file__).resolve().parent.parent / "devservice" / "data" / "clinical" / "patients.json"
HAND_WRITTEN_LAST_ID = 36

FEMALE_NAMES = ["Beatriz", "Camila", "Débora", "Fernanda", "Gabriela", "Helena", "Isabela", "Juliana", "Larissa",
                "Letícia", "Luana", "Milena", "Natália", "Patrícia", "Priscila", "Renata", "Sabrina", "Tatiane",
                "Vanessa", "Yasmin", "Aline", "Bianca", "Cecília", "Elaine", "Heloísa"]
MALE_NAMES = ["André", "Caio", "Daniel", "Eduardo", "Felipe", "Gustavo", "Henrique", "Igor", "João Pedro", "Leonardo",
              "Márcio", "Matheus", "Otávio", "Paulo", "Rafael", "Renan", "Samuel", "Thiago", "Vinícius", "Wagner",
              "Alexandre", "Bernardo", "Cláudio", "Everton", "Fábio"]
SURNAMES = ["Almeida", "Barbosa", "Cardoso", "Carvalho", "Castro", "Correia", "Costa", "Dias", "Duarte", "Fernandes",
            "Freitas", "Gomes", "Lopes", "Machado", "Marques", "Melo", "Monteiro", "Moreira", "Nascimento", "Nunes",
            "Oliveira", "Pereira", "Pinto", "Ramos", "Ribeiro", "Rodrigues", "Santana", "Teixeira", "Vieira", "Xavier"]
CITIES = [("São Paulo", "SP", "11"), ("Campinas", "SP", "19"), ("Rio de Janeiro", "RJ", "21"),
          ("Belo Horizonte", "MG", "31"), ("Curitiba", "PR", "41"), ("Porto Alegre", "RS", "51")]
INSURERS = ["Particular", "Particular", "Unimed", "Amil", "Bradesco Saúde", "SulAmérica"]
TAGS = ["VIP", "Retorno Agendado", "Tratamento em Andamento", "Ortodontia", "Inadimplente"]
RESPONSIBLE_IDS = [1, 2, 3, 4, 5]


def cpf(rng):
    digits = [rng.randrange(10) for _ in range(9)]
    if len(set(digits)) == 1:
        digits[0] = (digits[0] + 1) % 10
    for length in (9, 10):
        total = sum(d * (length + 1 - i) for i, d in enumerate(digits[:length]))
        rest = total * 10 % 11
        digits.append(0 if rest == 10 else rest)
    text = "".join(map(str, digits))
    return f"{text[:3]}.{text[3:6]}.{text[6:9]}-{text[9:]}"


def plain(text):
    return "".join(c for c in unicodedata.normalize("NFD", text) if unicodedata.category(c) != "Mn").lower()


def patient(rng, patient_id):
    gender = rng.choice(["female", "male"])
    first = rng.choice(FEMALE_NAMES if gender == "female" else MALE_NAMES)
    last = " ".join(rng.sample(SURNAMES, 2))
    city, state, area = rng.choice(CITIES)
    phone = f"({area}) 9{rng.randrange(1000, 9999)}-{rng.randrange(1000, 9999)}"
    age = rng.choice([rng.randrange(1, 18), rng.randrange(18, 30), rng.randrange(30, 45), rng.randrange(45, 60),
                      rng.randrange(60, 92)])
    active = rng.random() > 0.12
    record = {
        "id": patient_id,
        "full_name": f"{first} {last}",
        "first_name": first,
        "last_name": last,
        "birth_date": f"{2026 - age}-{rng.randrange(1, 13):02d}-{rng.randrange(1, 29):02d}",
        "gender": gender,
        "document": cpf(rng),
        "email": f"{plain(first).replace(' ', '.')}.{plain(last.split()[0])}{patient_id}@exemplo.com.br",
        "phone": phone,
        "phone_country_code": "+55",
        "whatsapp": phone,
        "city": city,
        "state": state,
        "insurance_name": rng.choice(INSURERS),
        "tags": sorted(rng.sample(TAGS, rng.choice([0, 0, 1, 1, 2]))),
        "responsible_user_id": rng.choice(RESPONSIBLE_IDS),
        "status": "Ativo" if active else "Inativo",
        "is_active": active,
        "created_at": f"@now-{rng.randrange(1, 900)}d",
        "updated_at": f"@now-{rng.randrange(0, 30)}d",
    }
    if rng.random() > 0.15:
        record["last_appointment_at"] = f"@now-{rng.randrange(1, 400)}d"
    return record


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=320, help="patients in the file, hand-written ones included")
    args = parser.parse_args()
    kept = [p for p in json.loads(PATIENTS_FILE.read_text(encoding="utf-8")) if p["id"] <= HAND_WRITTEN_LAST_ID]
    rng = random.Random(23)
    generated = [patient(rng, i) for i in range(HAND_WRITTEN_LAST_ID + 1, args.count + 1)]
    PATIENTS_FILE.write_text(json.dumps(kept + generated, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
