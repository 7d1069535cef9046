# Sourced by the command-line tests, with their arguments: the program
# (query), the application folder (appdir) and its sample database (db); a
# test without the sample database is skipped. work is a temporary folder
# removed on exit.
query=$1
appdir=$2
db="$appdir/Data"
if [ ! -f "$db/VGplname.dbf" ]; then
  echo "no sample database in $db: skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
