// Lexiko's resource ids, shared by its code and its resource script.
#ifndef LEXIKO_RESOURCE_H
#define LEXIKO_RESOURCE_H

#define IDB_PAPYRUS 301
#define IDD_GLOSSARY 302

#define IDC_SCRIPTS_GROUP 1301
#define IDC_LANGUAGE_LABEL 1302
#define IDC_LANGUAGE 1303
#define IDC_ACCENTS 1304

#endif
