#!/usr/bin/env bash
# Checks that no window file writes to the database. A window file is a program file that
# includes a Qt Widgets header, directly or through a header of our own; writes belong to the
# operations of the widget-free libraries, which the windows call with values. A window file
# fails when it
#   - holds the text of a write: a string literal (any prefix, raw or not, adjacent literals
#     joined, escapes read) that starts with a writing word and white space (insert, update,
#     delete, replace, upsert, merge, truncate, create, drop, alter, begin, commit, rollback,
#     savepoint, release) or holds a writing clause anywhere (insert [or ...] into, replace
#     into, delete from, update ... set, on conflict, ...), in any case and any white space;
#   - builds a statement: uses the statement builder or a column binder's statement (GetSQL);
#   - runs a statement itself: ExecuteSQL, ExecuteNonQuery, ExecControl, a connection's Run or a
#     query's exec or prepare given statement text;
#   - opens or ends a transaction: TDbTransaction (its header too), BeginTrans, CommitTrans,
#     RollbackTrans, BeginTransaction, EndTransaction, RollbackAll, a database's transaction(),
#     or uses a QSqlDatabase of its own.
# Comments are not read. Tests and the benchmark are not program files.
# Usage: scripts/check-widget-writes.sh [source folder]  (default: this repository)
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

qtWidgets=""
for dir in /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets; do
  [ -d "$dir" ] && qtWidgets=$dir && break
done
if [ -z "$qtWidgets" ]; then
  echo "Qt Widgets headers not found." >&2
  exit 1
fi

# The program files: those git knows (with new ones not ignored) in a work tree, all otherwise.
if [ -e .git ]; then
  list() { git ls-files -co --exclude-standard '*.cpp' '*.h'; }
else
  list() { find . -type f \( -name '*.cpp' -o -name '*.h' \) | sed 's|^\./||' | sort; }
fi

program=$(
  cat <<'PERL'
use strict;
use warnings;

my $widgetDir = shift @ARGV;
opendir(my $dh, $widgetDir) or die "cannot read $widgetDir\n";
my %widgetHeader = map { $_ => 1 } grep { /^Q/ && !/\.h$/ } readdir($dh);
closedir($dh);

my @files = grep { length } map { chomp; $_ } <STDIN>;
my (%text, %includes, %isHeader);
for my $file (@files) {
    open(my $fh, '<', $file) or die "cannot read $file\n";
    local $/;
    $text{$file} = <$fh>;
    close($fh);
    $includes{$file} = [ $text{$file} =~ /^[ \t]*#[ \t]*include[ \t]*([<"][^>"\n]+[>"])/mg ];
    (my $base = $file) =~ s{.*/}{};
    push @{ $isHeader{$base} }, $file if $file =~ /\.h$/;
}

# Window files: a Qt Widgets header, then every file including a window header, until none is added.
my %window;
for my $file (@files) {
    for my $inc (@{ $includes{$file} }) {
        next unless $inc =~ /^<(.*)>$/;
        my $name = $1;
        $name =~ s/\.h$//;
        if ($name =~ m{^QtWidgets(/|$)} || $widgetHeader{$name}) {
            $window{$file} = 1;
            last;
        }
    }
}
for (my $added = 1; $added;) {
    $added = 0;
    for my $file (@files) {
        next if $window{$file};
        for my $inc (@{ $includes{$file} }) {
            next unless $inc =~ /^"(.*)"$/;
            (my $base = $1) =~ s{.*/}{};
            if (grep { $window{$_} } @{ $isHeader{$base} || [] }) {
                $window{$file} = 1;
                $added = 1;
                last;
            }
        }
    }
}

my %escape = (n => ' ', t => ' ', r => ' ', v => ' ', f => ' ', a => '', b => '', e => '');
sub unescape {
    my ($s) = @_;
    $s =~ s/\\(x[0-9A-Fa-f]+|[0-7]{1,3}|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)/
        my $e = $1;
        $e =~ m{^x(.+)}i ? chr(hex($1)) :
        $e =~ m{^[0-7]}  ? chr(oct($e)) :
        $e =~ m{^[uU](.+)} ? chr(hex($1)) :
        exists $escape{$e} ? $escape{$e} : $e/ges;
    return $s;
}

# The code without comments and literal contents, and the literals (adjacent ones joined), each
# with its first line.
sub scan {
    my ($src) = @_;
    my ($code, $joinable, @literals) = ('', 0);
    my $line = 1;
    pos($src) = 0;
    while (pos($src) < length($src)) {
        if ($src =~ /\G\/\/[^\n]*/gc) {
            $code .= ' ';
        } elsif ($src =~ /\G\/\*(.*?)(?:\*\/|\z)/gcs) {
            my $n = ($1 =~ tr/\n//);
            $line += $n;
            $code .= $n ? "\n" x $n : ' ';
        } elsif ($src =~ /\G(?:u8|u|U|L)?R"([^()\\\s"]{0,16})\((.*?)\)\1"/gcs
                 || $src =~ /\G(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"/gc) {
            my $value = defined $2 ? $2 : unescape($1);
            my $n = (substr($src, $-[0], $+[0] - $-[0]) =~ tr/\n//);
            if ($joinable && @literals) {
                $literals[-1][1] .= $value;
            } else {
                push @literals, [ $line, $value ];
            }
            $joinable = 1;
            $line += $n;
            $code .= '""' . ("\n" x $n);
        } elsif ($src =~ /\G(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'/gc) {
            $code .= "''";
            $joinable = 0;
        } elsif ($src =~ /\G(\s+)/gc) {
            my $ws = $1;
            $line += ($ws =~ tr/\n//);
            $code .= $ws;
        } elsif ($src =~ /\G([A-Za-z_]\w*|.)/gcs) {
            $code .= $1;
            $joinable = 0;
        }
    }
    return ($code, \@literals);
}

my $start = qr/^\s*(insert|update|delete|replace|upsert|merge|truncate|create|drop|alter|begin|commit|rollback|savepoint|release)\s/i;
my $clause = qr/\b(insert\s+(or\s+\w+\s+)?into|replace\s+into|delete\s+from|update\s+\S+\s+set|upsert|merge\s+into|truncate\s+table|on\s+conflict|(create|drop|alter)\s+(temp\w*\s+)?(table|index|view|trigger|unique)|begin\s+(transaction|immediate|exclusive|deferred)|savepoint\s+\w|rollback\s+to|release\s+savepoint)\b/i;
my $sqlArg = qr/\s*(QStringLiteral|QLatin1String|QString|""|[\w.>-]*(sql|Sql|SQL|statement|Statement)\w*\b)/;
my @codeRules = (
    [ qr/\bTStatementBuilder\b/, 'builds a statement' ],
    [ qr/\bGetSQL\s*\(/, "builds a binder's statement" ],
    [ qr/\b(ExecuteSQL|ExecuteNonQuery|ExecControl|ExecSQL)\s*\(/, 'runs a statement' ],
    [ qr/(->|\.)\s*Run\s*\($sqlArg/, 'runs a statement' ],
    [ qr/(->|\.)\s*(exec|prepare)\s*\($sqlArg/, 'runs a statement' ],
    [ qr/\b(TDbTransaction|BeginTrans|CommitTrans|RollbackTrans|BeginTransaction|EndTransaction|RollbackAll)\b/,
      'opens or ends a transaction' ],
    [ qr/(->|\.)\s*transaction\s*\(\s*\)/, 'opens a transaction' ],
    [ qr/\bQSqlDatabase\b/, 'reaches the database past the connection' ],
);

my $failed = 0;
for my $file (sort grep { $window{$_} } @files) {
    my @hits;
    for my $inc (@{ $includes{$file} }) {
        push @hits, "includes $inc" if $inc =~ /^"(.*\/)?(TDbTransaction|TStatementBuilder)\.h"$/;
    }
    my ($code, $literals) = scan($text{$file});
    for my $literal (@$literals) {
        my ($line, $value) = @$literal;
        (my $flat = $value) =~ s/\s+/ /g;
        push @hits, "$line: writes \"$flat\"" if $flat =~ $start || $flat =~ $clause;
    }
    my @lines = split /\n/, $code, -1;
    for my $i (0 .. $#lines) {
        for my $rule (@codeRules) {
            my ($pattern, $what) = @$rule;
            push @hits, ($i + 1) . ": $what: " . ($lines[$i] =~ s/^\s+//r) if $lines[$i] =~ $pattern;
        }
    }
    next unless @hits;
    $failed = 1;
    print STDERR "$file is a window file and writes to the database:\n";
    print STDERR "  $_\n" for @hits;
}
exit 1 if $failed;
print "No window file writes to the database (" . scalar(grep { $window{$_} } @files) . " window files checked).\n";
PERL
)

list | grep -v -E '(^|/)tests/|^testsupport/|^bench/' | perl -e "$program" "$qtWidgets"
