// Tide Log's resource ids, shared by its code and its resource script.
#ifndef TIDELOG_RESOURCE_H
#define TIDELOG_RESOURCE_H

#define IDB_SLATE 201
#define IDD_SETTINGS 202

#define IDC_TIDES_GROUP 1201
#define IDC_HARBOUR 1202
#define IDC_WARN_LOW_WATER 1203

#endif
