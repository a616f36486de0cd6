# The installer under Wine (sourced by programs_test.sh, in its prefix and with its helpers):
# a silent per-machine install with the service's location, the Start-menu shortcut starting
# the window with the location from the settings file, and the uninstaller removing it all; then
# the same for one user.
# $installer names the installer to test.

echo "The installer: silent install, the shortcut, uninstall"
drive_c=$WINEPREFIX/drive_c
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\AuthenticateClient'
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Authenticate Client.lnk"
settings="$drive_c/ProgramData/AuthenticateClient/settings.ini"
timeout 120 "$WINE" "$installer" /S "/WSDL=$url" >/dev/null 2>&1 || true
check "the programs installed" "Project1.exe Uninstall.exe userauth.exe" \
  "$(LC_ALL=C ls "$drive_c/Program Files/AuthenticateClient" 2>/dev/null | paste -sd' ')"
check "the Start-menu shortcut" "Authenticate Client.lnk" "$(ls "$shortcut" 2>/dev/null)"
entry=$("$WINE" reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
check "the uninstall entry: its version" "DisplayVersion    REG_SZ    1.0.0" "$entry"
check "the uninstall entry: its name" "DisplayName    REG_SZ    Authenticate Client" "$entry"
check "the uninstall entry: its publisher" "Publisher    REG_SZ    Example Company" "$entry"
check "the uninstall entry: a quiet uninstall" 'Uninstall.exe" /AllUsers /S' "$entry"
check "the machine's settings file holds the location" \
  "[Service]"$'\r\n'"WSDLLocation=$url"$'\r' "$(cat "$settings" 2>/dev/null)"

# The shortcut as Explorer starts it: the window gets no arguments, only the settings file.
"$WINE" start /unix "$shortcut" >/dev/null 2>&1 &
disown
if await_window 'Web Service'; then
  call 10001
  check "the shortcut's window calls the service named in the settings" "张三" "$(field 200 138)"
fi
end_windows

timeout 120 "$WINE" 'C:\Program Files\AuthenticateClient\Uninstall.exe' /S >/dev/null 2>&1 || true
# The uninstaller runs from a copy of itself and returns at once: wait (30 s at most) for it.
for _ in $(seq 300); do
  [[ -e $drive_c/Program\ Files/AuthenticateClient || -e $shortcut ]] || break
  sleep 0.1
done
timeout 30 "$WINESERVER" -w 2>/dev/null || true
check "the uninstaller removed the programs, the shortcut and the settings" "nothing left" \
  "$(ls -d "$drive_c/Program Files/AuthenticateClient" "$shortcut" "$settings" \
       "$drive_c/ProgramData/AuthenticateClient" 2>/dev/null || echo nothing left)"
check "the uninstaller removed its entry" "nothing left" \
  "$("$WINE" reg query "$uninstall_key" >/dev/null 2>&1 && echo "$uninstall_key" || echo nothing left)"

# For one user: the user's own folders and registry, and a settings file of the user's that was
# there before: the location is set in it, its other settings stay, and it outlives the uninstall.
appdata=$(ls -d "$drive_c"/users/*/AppData 2>/dev/null | head -1)
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\AuthenticateClient'
user_settings=$appdata/Roaming/AuthenticateClient/settings.ini
mkdir -p "$(dirname "$user_settings")"
printf '[Service]\r\nTargetNamespace=http://tempuri.org/\r\n' >"$user_settings"
timeout 120 "$WINE" "$installer" /S /CurrentUser "/WSDL=$url" >/dev/null 2>&1 || true
check "for one user: the programs in the user's Programs folder" "Project1.exe" \
  "$(ls "$appdata/Local/Programs/AuthenticateClient" 2>/dev/null | paste -sd' ')"
settings_text=$(tr -d '\r' <"$user_settings" 2>/dev/null | paste -sd' ')
check "for one user: the location is set in the user's settings file" "WSDLLocation=$url" \
  "$settings_text"
check "for one user: the file's other settings stay" "TargetNamespace=http://tempuri.org/" \
  "$settings_text"
check "for one user: the entry is the user's" 'Uninstall.exe" /CurrentUser /S' \
  "$("$WINE" reg query "$user_key" 2>/dev/null | tr -d '\r')"
timeout 120 "$WINE" "$appdata/Local/Programs/AuthenticateClient/Uninstall.exe" /S >/dev/null 2>&1 ||
  true
for _ in $(seq 300); do
  [[ -e $appdata/Local/Programs/AuthenticateClient ]] || break
  sleep 0.1
done
timeout 30 "$WINESERVER" -w 2>/dev/null || true
check "for one user: the uninstaller removed the programs" "nothing left" \
  "$(ls -d "$appdata/Local/Programs/AuthenticateClient" 2>/dev/null || echo nothing left)"
check "for one user: the uninstaller left the user's own settings file" "WSDLLocation=$url" \
  "$(cat "$user_settings" 2>/dev/null)"
check "for one user: the uninstaller removed its entry" "nothing left" \
  "$("$WINE" reg query "$user_key" >/dev/null 2>&1 && echo "$user_key" || echo nothing left)"
