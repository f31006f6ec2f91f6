/* Resource numbers shared by the .grc files (through the C preprocessor) and the add-on's code.
   Plain #defines only: this header is read as C by the preprocessor and as C++ by the add-on. */
#ifndef TAVRO_RESOURCE_IDS_H
#define TAVRO_RESOURCE_IDS_H

/* 'STR#': the add-on's name and description */
#define ID_ADDON_INFO 32000
#define ID_ADDON_INFO_NAME 1
#define ID_ADDON_INFO_DESCRIPTION 2

/* 'STR#': the menu; string 1 is the menu's title, the strings after it are its items */
#define ID_ADDON_MENU 32505
#define ID_ADDON_MENU_LAUNCH_ITEM 1

/* 'GDLG' and 'DLGH': the native palette and its items */
#define ID_TAVRO_PALETTE 32505
#define ID_TAVRO_PALETTE_GENERATE_PLAN_BUTTON 1
#define ID_TAVRO_PALETTE_DOWNLOAD_BUTTON 2
#define ID_TAVRO_PALETTE_UPLOAD_BUTTON 3
#define ID_TAVRO_PALETTE_STATUS_TEXT 4
#define ID_TAVRO_PALETTE_VERSION_TEXT 5

/* 'GDLG' and 'DLGH': the browser palette and its item */
#define ID_BROWSER_PALETTE 32500
#define ID_BROWSER_PALETTE_BROWSER 1

/* 'MDID': the add-on's identifier */
#define ID_ADDON_IDENTIFIER 32500

/* 'GICN': the add-on's icon */
#define ID_ADDON_ICON 32510

#endif
